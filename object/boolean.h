#pragma once

// The boolean modeller: booleans of planar line loops, and of solids built
// face by face from them.
//
// Loop booleans return boundaries as unordered sets of directed segments.
// Solid booleans split every face of one solid along the outline in which
// the other solid meets the face's plane and sort the pieces into inside and
// outside. Results are not set up; call SObject::Setup before measuring.

#include "morv/containers.h"
#include "object/lines.h"
#include "object/section.h"
#include "object/solid.h"

// ---- work counts ----

// What the modeller did on the calling thread since its counts were last
// reset: tests read it to see which steps of a boolean ran and how much was
// cut, where a time would say too little or vary too much. Each thread has
// its own counts; the work of the parallel tasks of BooleanObjectNot, on
// whichever thread they ran, is added to the counts of the thread that
// called it.
struct SBooleanWork {
    // Pieces of loops split at their crossings (BooleanLinesEx, both loops).
    uint64_t pieces = 0;
    // Faces of the solid booleans cut through their plane's section of the
    // other solid.
    uint64_t sections = 0;
    // Faces that followed the first face of their group uncut
    // (SBooleanOptions::wholeFaceGroups).
    uint64_t followed = 0;
    // Faces taken whole or not at all as lying on a face of the other solid
    // of the same outline (SBooleanOptions::coincidentFaces).
    uint64_t coincident = 0;
};
// The calling thread's counts, to read and to reset (= {}).
SBooleanWork& BooleanWork();

// ---- planar loops ----

// Splits a and b at their crossings (and at their own self-crossings) and
// sorts the pieces: pieces of a inside b (or equal to a piece of b with the
// same direction) to aIn, the rest to aOut; pieces of b strictly inside a to
// bIn, the rest to bOut. Pieces are added with the loop-joining addition.
// Any output may be null. With a empty, bOut becomes b; otherwise with b
// empty, aOut becomes a.
void BooleanLinesEx(SLines3d* aIn, SLines3d* aOut, SLines3d* bIn, SLines3d* bOut, const SLines3d& a,
                    const SLines3d& b);
// r = boundary of a ∩ b, a ∪ b, a minus b, or the symmetric difference.
// r keeps its normal and may be a or b; the result is r's segment count.
int BooleanLinesAND(SLines3d& r, const SLines3d& a, const SLines3d& b);
int BooleanLinesOR(SLines3d& r, const SLines3d& a, const SLines3d& b);
int BooleanLinesNOT(SLines3d& r, const SLines3d& a, const SLines3d& b);
int BooleanLinesXOR(SLines3d& r, const SLines3d& a, const SLines3d& b);
// r takes a's normal and is emptied first (so r being a gives nothing), then
// receives a ∩ b, or a minus b when difference is set.
int BooleanLines1(SLines3d& r, const SLines3d& a, const SLines3d& b, bool difference);
// Appends the boundary of a ∩ b to inside and of a minus b to outside.
void BooleanLinesSeparate(SLines3d* inside, SLines3d* outside, const SLines3d& a, const SLines3d& b);
// True when the regions share area (both taken with positive area).
bool HasAreaIntersection(const SLines3d& a, const SLines3d& b);

// ---- solids ----

// How the solid booleans split the faces of a when only the pieces inside b
// are wanted. Each call takes its own copy, so calls on other threads with
// other options do not affect it. The defaults are the ones to use; tests
// turn a step off to compare with cutting every face by its section.
struct SBooleanOptions {
    // A face no face of b comes near, in a group of such faces joined by
    // edges, lies on the side of the first face of its group.
    bool wholeFaceGroups = true;
    // A face lying on a face of b of the same outline and normal is taken
    // whole or not at all without cutting it.
    bool coincidentFaces = true;
};

// Splits a's faces by b: pieces outside b are appended to outside (which
// takes a's attributes), pieces inside b to inside. With formworkOnly only
// calculated, undecorated faces are split. Always true.
bool BooleanObjectCut(SObject* outside, SObject* inside, const SObject* a, const SObject* b, bool sameFacing,
                      bool formworkOnly, SBooleanOptions options = {});
// The same with the opposite-facing coplanar faces of b taking part; with
// keepDecorated decorated faces are not split.
bool BooleanObjectEnclose(SObject* outside, SObject* inside, const SObject* a, const SObject* b, bool sameFacing,
                          bool keepDecorated, SBooleanOptions options = {});
bool BooleanObjectEnclose(SObject* outside, SObject* inside, const SObject* a, const SArray<SLines3d>& loops,
                          bool sameFacing, bool keepDecorated, SBooleanOptions options = {});
// r's shape = a ∩ b (attributes untouched). False when a or b has no face;
// true and r untouched when the boxes are apart.
bool BooleanObjectAnd(SObject* r, const SObject* a, const SObject* b, SBooleanOptions options = {});
bool BooleanObjectAnd(SObject* a, const SObject* b, SBooleanOptions options = {});
// r's shape = a ∪ b. False when b has no face.
bool BooleanObjectOr(SObject* r, const SObject* a, const SObject* b);
bool BooleanObjectOr(SObject* a, const SObject* b);
// r = a minus b with a's attributes. The faces taken from b are reversed;
// with contact they lose the calculate flag and name b's base parts code as
// the part they touch. False when either has no face or the boxes are apart.
bool HollowOutObject(SObject* r, const SObject* a, const SObject* b, bool contact, SBooleanOptions options = {});
bool HollowOutObject(SObject* a, const SObject* b, bool contact, SBooleanOptions options = {});
// Splits a's formwork faces by b; both outputs compiled. False when apart.
bool SeparateFace(SObject* outside, SObject* inside, const SObject* a, const SObject* b,
                  SBooleanOptions options = {});
// outside = a minus b, inside = a ∩ b, both closed. False when apart.
bool SeparateObject(SObject* outside, SObject* inside, const SObject* a, const SObject* b,
                    SBooleanOptions options = {});

// Veto callback of BooleanObjectNot: a, b, the pieces of a's faces inside b
// and the same reversed; false stops the operation.
using BooleanVeto = bool (*)(const SObject*, const SObject*, SObject*, SObject*);

// second receives b minus a (b's attributes); first receives a with b's
// outline imprinted when both have the same term, a unchanged when a's term
// is earlier. False when the boxes are apart (outputs untouched), when the
// veto says no, or when a's term is later than b's. The faces of both solids
// are split in parallel tasks, at most as many running at once as there are
// hardware threads.
bool BooleanObjectNot(SObject* first, SObject* second, const SObject* a, const SObject* b, BooleanVeto veto);

// The hardware thread count BooleanObjectNot works with: negative (the
// default) asks the runtime. Meant for tests; not to be changed while a
// subtraction runs.
void SetBooleanThreadCount(int n);
// Called on the caller's thread for each time BooleanObjectNot waits for its
// pending tasks, with the number of tasks started so far in the pass and the
// number pending (after the pass, in order). Null (the default) for none.
void SetBooleanWaitObserver(void (*observer)(int started, int pending));
