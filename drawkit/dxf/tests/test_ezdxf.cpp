// Interoperability with an independent DXF library (ezdxf, run through
// data/ezdxf_interop.py with the system's Python): the files we write in each
// flavour are read by ezdxf, which finds in them what our reader finds
// (tables, blocks, entities and their values) and no audit error; the files
// ezdxf writes in the versions we read are read by us with the values ezdxf
// finds in them. Both readings are listed in one form and compared line by
// line. Skipped when ezdxf is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "drawkit/dxf/tests/dxfsample.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "platform/core/cp932.h"

using dxfsample::Num;
using dxftest::Files;

namespace {

const std::string kScript = std::string(KIV_TEST_DATA) + "/ezdxf_interop.py";

// Runs the script with the arguments (paths of our own temporary folder).
std::string RunScript(const std::string& args, int* status) { return dxftest::RunPython(kScript, args, status); }

std::string Upper(const CString& s) {
    std::string u = s.ToUtf8();
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

std::string Pt2(double x, double y) { return Num(x) + "," + Num(y); }
std::string Pt2(const GPoint3d& p) { return Pt2(p.x, p.y); }
std::string Pt3(const GPoint3d& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }
std::string Deg(double a) {
    a = std::fmod(a, 360.0);
    if (a < 0) a += 360.0;
    if (a > 360.0 - 5e-9) a = 0.0;
    return Num(a);
}

std::string Head(const char* kind, const SDxfObject* o) {
    return std::string(kind) + " L=" + o->GetLayer().ToUtf8() + " LT=" + Upper(o->GetLineType()) +
           " C=" + std::to_string(static_cast<int>(o->GetColor()));
}

std::string Rows(const GFrame2d& f) {
    std::string s;
    for (int i = 0; i < f.GetSize(); ++i) {
        const double bulge = f.IsCircle(i) ? DxfFrameBulge(f, i) : 0.0;
        s += (i ? " " : "") + Pt2(f.GetPoint(i).x, f.GetPoint(i).y) + "," + Num(bulge);
    }
    return s;
}

std::string TextLine(const char* kind, const SDxfText* t, bool tags) {
    std::string s = Head(kind, t) + " '" + t->GetText().ToUtf8() + "' at=" + Pt2(t->GetPosition()) +
                    " h=" + Num(t->GetHeight()) + " rot=" + Deg(t->GetAngle().GetAngle()) +
                    " style=" + Upper(t->GetStyle()) + " just=" + std::to_string(t->GetBase() & 0xFF) + "," +
                    std::to_string((t->GetBase() >> 8) & 0xFF);
    if (auto* a = dynamic_cast<const kivDxfBlock*>(t)) s += " tag=" + (tags ? a->GetKeyText().ToUtf8() : "");
    if (auto* a = dynamic_cast<const kivDxfInsert*>(t)) s += " tag=" + (tags ? a->GetKeyText().ToUtf8() : "");
    return s;
}

// The DXF number of a dimension type (radius and diameter are swapped).
int DimensionTypeNumber(int type) { return type == 3 ? 4 : type == 4 ? 3 : type; }

// One entity as ezdxf_interop.py lists it; without `tags` attributes are
// listed with empty tags.
std::string Entity(const SDxfObject* o, bool tags) {
    if (auto* l = dynamic_cast<const SDxfLine*>(o))
        return Head("LINE", o) + " " + Pt3(l->GetStart()) + " " + Pt3(l->GetEnd());
    if (auto* p = dynamic_cast<const SDxfPoint*>(o)) return Head("POINT", o) + " " + Pt3(p->GetPosition());
    if (auto* f = dynamic_cast<const SDxfFace*>(o)) {
        const bool face = dynamic_cast<const SDxf3DFace*>(o) != nullptr;
        // Corners in the file's order: the outline's fourth is the file's third.
        std::string s = Head(face ? "3DFACE" : "SOLID", o) + " " + Pt3(f->GetPoint(0)) + " " + Pt3(f->GetPoint(1)) +
                        " " + Pt3(f->GetPoint(3)) + " " + Pt3(f->GetPoint(2));
        if (face) s += " E=" + std::to_string(static_cast<const SDxf3DFace*>(o)->GetEdgeFlags());
        return s;
    }
    if (auto* a = dynamic_cast<const kivDxfBlock*>(o)) return TextLine("ATTDEF", a, tags);
    if (auto* a = dynamic_cast<const kivDxfInsert*>(o)) return TextLine("ATTRIB", a, tags);
    if (auto* t = dynamic_cast<const SDxfText*>(o)) return TextLine("TEXT", t, tags);
    if (auto* m = dynamic_cast<const SDxfMultiText*>(o))
        return Head("MTEXT", o) + " '" + m->GetText().ToUtf8() + "' at=" + Pt2(m->GetPosition()) +
               " h=" + Num(m->GetHeight()) + " attach=" + std::to_string(m->GetBase());
    if (auto* a = dynamic_cast<const SDxfArc*>(o)) {
        const std::string c = " c=" + Pt2(a->GetCenter().x, a->GetCenter().y);
        if (a->IsCircular()) {
            if (a->IsClosed()) return Head("CIRCLE", o) + c + " r=" + Num(a->GetRadiusX());
            return Head("ARC", o) + c + " r=" + Num(a->GetRadiusX()) + " a=" + Deg(a->GetStart().GetAngle()) + ".." +
                   Deg(a->GetEnd().GetAngle());
        }
        // The major axis is the longer one; the parameters follow it.
        const double r = a->GetAngle().GetRadian();
        const bool xMajor = a->GetRadiusX() > a->GetRadiusY();
        const std::string major = xMajor ? Pt2(a->GetRadiusX() * std::cos(r), a->GetRadiusX() * std::sin(r))
                                         : Pt2(a->GetRadiusY() * std::sin(r), -a->GetRadiusY() * std::cos(r));
        const double ratio = xMajor ? a->GetRadiusY() / a->GetRadiusX() : a->GetRadiusX() / a->GetRadiusY();
        const double shift = xMajor ? 0.0 : 90.0;
        const std::string t = a->IsClosed() ? std::string("closed")
                                             : Deg(a->GetStart().GetAngle() + shift) + ".." +
                                                   Deg(a->GetEnd().GetAngle() + shift);
        return Head("ELLIPSE", o) + c + " major=" + major + " ratio=" + Num(ratio) + " t=" + t;
    }
    if (auto* p = dynamic_cast<const SDxfPolyline*>(o)) {
        const bool light = dynamic_cast<const SDxfLWPolyline*>(o) != nullptr;
        const GFrame2d& f = p->GetFrame();
        return Head(light ? "LWPOLYLINE" : "POLYLINE", o) + " closed=" + std::to_string(f.IsLoop() ? 1 : 0) +
               " n=" + std::to_string(f.GetSize()) + " " + Rows(f) + " width=" + Num(p->GetWidth());
    }
    if (auto* s = dynamic_cast<const SDxfSpline*>(o)) {
        std::string line = Head("SPLINE", o) + " closed=" + std::to_string(s->IsLoop() ? 1 : 0) + " fit=";
        for (int i = 0; i < s->GetFitPoints().GetSize(); ++i) line += (i ? " " : "") + Pt3(s->GetFitPoints()[i]);
        return line;
    }
    if (auto* h = dynamic_cast<const SDxfHatching*>(o)) {
        std::string s = Head("HATCH", o) + " name=" + h->GetName().ToUtf8() +
                        " solid=" + std::to_string(h->IsSolid() ? 1 : 0) + " paths=1 [" + Rows(h->m_frame) + "]";
        if (!h->IsSolid()) {
            for (int i = 0; i < h->m_hatchings.GetSize(); ++i) {
                const kivDxfHatching& l = h->m_hatchings[i];
                s += " {" + Deg(l.m_angle.GetAngle()) + " " + Pt2(l.m_base.x, l.m_base.y) + " " +
                     Pt2(l.m_offset.x, l.m_offset.y) + " ";
                for (int j = 0; j < l.m_dashes.GetSize(); ++j) s += (j ? " " : "") + Num(l.m_dashes[j]);
                s += "}";
            }
        }
        return s;
    }
    if (auto* d = dynamic_cast<const SDxfDimension*>(o)) {
        return Head("DIMENSION", o) + " type=" + std::to_string(DimensionTypeNumber(d->GetType())) +
               " block=" + Upper(d->GetBlock()) + " 10=" + Pt2(d->GetPass()) + " 11=" + Pt2(d->GetTextPos()) +
               " 13=" + Pt2(d->GetStart()) + " 14=" + Pt2(d->GetEnd()) + " rot=" + Deg(d->GetAngle().GetAngle()) +
               " text='" + d->GetText().ToUtf8() + "' style=" + Upper(d->GetDimStyle());
    }
    if (auto* in = dynamic_cast<const SDxfInsert*>(o)) {
        std::string s = Head("INSERT", o) + " name=" + Upper(in->GetBlock()) + " at=" + Pt2(in->GetPosition()) +
                        " k=" + Num(in->GetRatio().x) + "," + Num(in->GetRatio().y) + "," + Num(in->GetRatio().z) +
                        " rot=" + Deg(in->GetAngle().GetAngle()) + " grid=" + std::to_string(in->GetColumns()) + "x" +
                        std::to_string(in->GetRows());
        for (int i = 0; i < in->GetSize(); ++i) s += "\n  " + Entity((*in)[i], tags);
        return s;
    }
    return std::string("OTHER ") + o->GetRuntimeClass()->m_lpszClassName;
}

// The drawing as ezdxf_interop.py lists a file.
std::string Listing(const SDxfData& data, bool tags) {
    std::ostringstream s;
    for (int i = 0; i < data.GetLineTypeSize(); ++i) s << "LTYPE " << Upper(data.GetLineType(i)->GetName()) << "\n";
    for (int i = 0; i < data.GetLayerSize(); ++i) {
        const SDxfLayer* l = data.GetLayer(i);
        if (Upper(l->GetName()) == "DEFPOINTS") continue;  // ezdxf makes it on loading
        s << "LAYER " << l->GetName().ToUtf8() << " color=" << static_cast<int>(l->GetColor())
          << " off=" << (l->IsHide() ? 1 : 0) << " LT=" << Upper(l->GetLineType())
          << " flags=" << (l->GetFlags() & 0xBF)
          << "\n";
    }
    for (int i = 0; i < data.GetStyleSize(); ++i) {
        const SDxfStyle* t = data.GetStyle(i);
        s << "STYLE " << Upper(t->GetName()) << " font=" << t->GetSingleByteFont().ToUtf8()
          << " big=" << t->GetDoubleByteFont().ToUtf8() << " h=" << Num(t->GetHeight())
          << " width=" << Num(t->GetRatio()) << " oblique=" << Deg(t->GetGradient().GetAngle()) << "\n";
    }
    for (int i = 0; i < data.GetBlockSize(); ++i) {
        const SDxfBlock* b = data.GetBlock(i);
        const std::string name = Upper(b->GetName());
        // The space blocks (spelt with "$" in ezdxf's AC1009 files) and the
        // arrow blocks, which ezdxf makes on loading when a file has none.
        if (name == "*MODEL_SPACE" || name == "*PAPER_SPACE" || name == "$MODEL_SPACE" || name == "$PAPER_SPACE" ||
            name[0] == '_')
            continue;
        s << "BLOCK " << name << " base=" << Pt2(b->GetPosition()) << "\n";
        for (int j = 0; j < b->GetSize(); ++j) {
            std::string e = Entity((*b)[j], tags);
            for (size_t k = 0; (k = e.find('\n', k)) != std::string::npos; k += 3) e.replace(k, 1, "\n  ");
            s << "  " << e << "\n";
        }
    }
    // Model space first, then paper space, as ezdxf keeps them apart.
    for (int i = 0; i < data.GetSize(); ++i)
        if (!data[i]->IsPaperSpace()) s << Entity(data[i], tags) << "\n";
    for (int i = 0; i < data.GetSize(); ++i)
        if (data[i]->IsPaperSpace()) s << "PAPER " << Entity(data[i], tags) << "\n";
    return s.str();
}

// The script's listing without its audit lines; the number of audit errors.
std::string WithoutAudit(const std::string& listing, int* errors) {
    std::istringstream in(listing);
    std::string line, out;
    *errors = -1;
    while (std::getline(in, line)) {
        if (line.rfind("AUDIT errors=", 0) == 0)
            *errors = std::atoi(line.c_str() + 13);
        else if (line.rfind("AUDIT", 0) != 0)
            out += line + "\n";
    }
    return out;
}

void ExpectSameLines(const std::string& theirs, const std::string& ours) {
    std::istringstream a(ours), b(theirs);
    std::string la, lb;
    int line = 0;
    while (std::getline(b, lb)) {
        ++line;
        ASSERT_TRUE(std::getline(a, la)) << "ours ends early at line " << line << ": ezdxf has " << lb;
        ASSERT_EQ(lb, la) << "line " << line << " (ezdxf first, ours second)";
    }
    EXPECT_FALSE(std::getline(a, la)) << "ours is longer: " << la;
}

bool Read(SDxfData& data, const std::string& path, int* version = nullptr) {
    return dxftest::ReadDrawing(data, path, version);
}

const int kVersions[] = {0, 256, 257, 258};
std::string OursName(int version) { return "ours-" + std::to_string(version) + ".dxf"; }

// Python starts once for the program: our files are written first, then the
// script writes its own and lists them all.
class EzdxfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (s_dir) return;
        s_dir = std::make_unique<dxftest::TempDir>();
        dxfsample::FixedMeasureScope measure;
        for (int version : kVersions) {
            SDxfData built;
            dxfsample::BuildEveryEntity(built);
            SDxfFile file(version);
            file.SetWritePoint(true);
            if (!file.Open(dxftest::Wide(s_dir->File(OursName(version).c_str())),
                           CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
                continue;
            built.WriteDxf(file);
            file.Close();
        }
        const std::string folder = s_dir->File("");
        s_output = RunScript("all '" + folder.substr(0, folder.size() - 1) + "'", &s_status);
        std::istringstream in(s_output);
        std::string line, name;
        while (std::getline(in, line)) {
            if (line.rfind("FILE ", 0) == 0)
                name = line.substr(5);
            else if (!name.empty())
                s_listings[name] += line + "\n";
        }
    }
    void SetUp() override {
        // 77: ezdxf cannot be imported; 127: no /usr/bin/python3.
        if (s_status == 77 || s_status == 127)
            GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3: " << s_output;
        ASSERT_EQ(s_status, 0) << s_output;
    }
    // ezdxf's listing of one of the files, which must have no audit error.
    static std::string Theirs(const std::string& name) {
        int errors = 0;
        const std::string listing = WithoutAudit(s_listings[name], &errors);
        EXPECT_EQ(errors, 0) << s_listings[name];
        return listing;
    }
    static std::string Path(const std::string& name) { return s_dir->File(name.c_str()); }

    dxfsample::FixedMeasureScope measure_;
    static std::unique_ptr<dxftest::TempDir> s_dir;  // removed at the end of the program
    static std::string s_output;
    static int s_status;
    static std::map<std::string, std::string> s_listings;
};
std::unique_ptr<dxftest::TempDir> EzdxfTest::s_dir;
std::string EzdxfTest::s_output;
int EzdxfTest::s_status = -1;
std::map<std::string, std::string> EzdxfTest::s_listings;

class EzdxfReadsOurFiles : public EzdxfTest, public ::testing::WithParamInterface<int> {};

TEST_P(EzdxfReadsOurFiles, WithTheValuesWeRead) {
    const int version = GetParam();
    SDxfData ours;
    int read = 0;
    ASSERT_TRUE(Read(ours, Path(OursName(version)), &read));
    // In AC1012 attribute definitions and attributes carry tag, prompt and
    // flags without their subclass marker, where ezdxf does not look for them.
    ExpectSameLines(Theirs(OursName(version)), Listing(ours, version != DXF_VERSION_R13));
}

INSTANTIATE_TEST_SUITE_P(Versions, EzdxfReadsOurFiles, ::testing::ValuesIn(kVersions),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? std::string("JwCad") : "V" + std::to_string(i.param);
                         });

class WeReadEzdxfFiles : public EzdxfTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(WeReadEzdxfFiles, WithTheValuesEzdxfReads) {
    const std::string version = GetParam();
    const std::string name = "theirs-" + version + ".dxf";
    SDxfData ours;
    int read = 0;
    ASSERT_TRUE(Read(ours, Path(name), &read));
    EXPECT_EQ(read, version == "R12" ? DXF_VERSION_R12 : DXF_VERSION_2000);
    ExpectSameLines(Theirs(name), Listing(ours, true));

    // A few values spelled out, so that a fault shared by both listings shows.
    const SDxfLayer* wall = ours.GetLayer(u"壁");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(static_cast<int>(wall->GetColor()), 3);
    EXPECT_EQ(wall->GetLineType().ToUtf8(), "DASHED");
    const SDxfBlock* door = ours.GetBlock(u"DOOR");
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->GetSize(), 3);
    ASSERT_GE(ours.GetSize(), 1);
    const auto* line = dynamic_cast<const SDxfLine*>(ours[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_DOUBLE_EQ(line->GetEnd().x, 1000.0);
    EXPECT_DOUBLE_EQ(line->GetEnd().z, 5.0);
    EXPECT_EQ(line->GetLayer().ToUtf8(), "壁");
    int kinds[4] = {};  // inserts, dimensions, hatches, splines
    for (int i = 0; i < ours.GetSize(); ++i) {
        kinds[0] += dynamic_cast<const SDxfInsert*>(ours[i]) != nullptr;
        kinds[1] += dynamic_cast<const SDxfDimension*>(ours[i]) != nullptr;
        kinds[2] += dynamic_cast<const SDxfHatching*>(ours[i]) != nullptr;
        kinds[3] += dynamic_cast<const SDxfSpline*>(ours[i]) != nullptr;
    }
    EXPECT_EQ(kinds[0], 2);
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds[2], version == "R12" ? 0 : 2);
    EXPECT_EQ(kinds[3], version == "R12" ? 0 : 2);
}

// Another program's file read, written by us in the same version (AC1014 for
// AC1015) and read again gives the same drawing.
TEST_P(WeReadEzdxfFiles, AndWriteThemBackUnchanged) {
    const std::string version = GetParam();
    SDxfData first;
    int read = 0;
    ASSERT_TRUE(Read(first, Path("theirs-" + version + ".dxf"), &read));
    const std::string path = s_dir->File(("again-" + version + ".dxf").c_str());
    {
        SDxfFile file(version == "R12" ? DXF_VERSION_R12 : DXF_VERSION_R14);
        file.SetWritePoint(true);
        ASSERT_TRUE(file.Open(dxftest::Wide(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        ASSERT_TRUE(first.WriteDxf(file));
        file.Close();
    }
    if (const char* keep = std::getenv("KIV_DXF_KEEP"))
        dxftest::PutBytes(std::string(keep) + "/again-" + version + ".dxf", dxftest::GetBytes(path));
    SDxfData second;
    ASSERT_TRUE(Read(second, path, &read));
    std::istringstream a(dxfsample::Dump(second)), b(dxfsample::Dump(first));
    std::string la, lb;
    while (std::getline(b, lb)) {
        ASSERT_TRUE(std::getline(a, la)) << "ends early before " << lb;
        ASSERT_EQ(lb, la);
    }
    EXPECT_FALSE(std::getline(a, la)) << la;
}

INSTANTIATE_TEST_SUITE_P(Versions, WeReadEzdxfFiles, ::testing::Values("R12", "R2000"));

// Japanese texts and texts beyond code page 932, written in each version
// that names its code page: ezdxf, which decodes a file in the code page
// its header names (Latin-1 when it names none), and our reader read them
// as they were written.
class TextsBeyondTheCodePage : public ::testing::TestWithParam<int> {};

TEST_P(TextsBeyondTheCodePage, ReadAsWrittenByEzdxfAndByUs) {
    const char* const texts[] = {"通り芯 X1", "Türöffnung", "∅80", "门", "壁ｶﾍﾞ"};
    SDxfData data;
    for (int i = 0; i < 5; ++i) {
        auto* text = new SDxfText(dxftest::Wide(texts[i]), GPoint3d(0.0, 10.0 * i, 0.0), 0, u"0", u"", 256);
        text->SetHeight(2.5);
        data.Add(text);
    }
    dxftest::TempDir dir;
    const std::string path = dir.File("texts.dxf");
    {
        SDxfFile file(GetParam());
        ASSERT_TRUE(file.Open(dxftest::Wide(path), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary));
        ASSERT_TRUE(data.WriteDxf(file));
        file.Close();
    }
    int status = 0;
    const std::string out = RunScript("texts '" + path + "'", &status);
    if (status == 77 || status == 127) GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3: " << out;
    ASSERT_EQ(status, 0) << out;
    std::string expected = "CODEPAGE ANSI_932\n";
    for (const char* text : texts) expected += std::string("TEXT ") + text + "\n";
    EXPECT_EQ(out, expected);

    SDxfData back;
    ASSERT_TRUE(Read(back, path));
    ASSERT_EQ(back.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        const auto* text = dynamic_cast<const SDxfText*>(back[i]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetConvertText().ToUtf8(), texts[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, TextsBeyondTheCodePage,
                         ::testing::Values(DXF_VERSION_R12, DXF_VERSION_R13, DXF_VERSION_R14));

}  // namespace

namespace {

// Names and texts holding a line feed, a carriage return or a NUL, which no
// line of a file holds (a layer, a line type and its comment, a block, a
// TEXT, an MTEXT and an attribute value): each such character is written as
// its \U+XXXX in every version, which both readers keep as written, in a
// name in the symbol-name form (_U-XXXX: a name holds no backslash), so
// that the file reads back in ours and in ezdxf with every entry and
// entity, each on its layer and in its line type.
class ControlCharacters : public ::testing::TestWithParam<int> {};

TEST_P(ControlCharacters, AreWrittenAsEscapesThatBothReadersRead) {
    dxfsample::FixedMeasureScope measure;
    SDxfData data;
    data.GetTable(DXF_TABLE_LTYPE)->Add(new SDxfLineType(u"破\n線", u"a\rb"));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"壁\n2", u"破\n線", SDxfColor(1)));
    data.GetTable(DXF_TABLE_LAYER)->Add(new SDxfLayer(u"壁\r3", u"CONTINUOUS", SDxfColor(3)));
    auto* block = new SDxfBlock(u"塊\n1", GPoint3d(0, 0, 0), u"0", u"", SDxfColor(256));
    data.Add(block);
    block->Add(new SDxfLine(0, 0, 5, 0, u"壁\r3", u"", 256));
    data.Add(new SDxfLine(0, 0, 10, 0, u"壁\n2", u"破\n線", 256));
    auto* text = new SDxfText(u"", GPoint3d(0, 10, 0), 0, u"壁\r3", u"", 256);
    text->SetText(CString(u"nul\0here\r\nx", 11));
    text->SetHeight(2.5);
    data.Add(text);
    auto* mtext = new SDxfMultiText(u"", GPoint3d(0, 20, 0), 1, u"壁\n2", u"", 256);
    mtext->SetConvertText(CString(u"p\0q\rr\ns", 7));
    mtext->SetHeight(2.5);
    data.Add(mtext);
    auto* insert = new SDxfInsert(u"塊\n1", GPoint3d(100, 0, 0), u"壁\n2", u"", 256);
    insert->Add(new kivDxfInsert(u"v\nw", u"T", GPoint3d(100, 5, 0), 0, u"壁\n2", u""));
    data.Add(insert);

    dxftest::TempDir dir;
    const std::string path = dir.File("controls.dxf");
    ASSERT_TRUE(dxftest::WriteDrawing(data, path, GetParam()));
    const std::string bytes = dxftest::GetBytes(path);
    EXPECT_EQ(bytes.find('\r'), std::string::npos);
    EXPECT_EQ(bytes.find('\0'), std::string::npos);
    const std::string written = cp932::ToWide(bytes.data(), static_cast<int>(bytes.size())).ToUtf8();
    EXPECT_NE(written.find("\n壁_U-000A2\n"), std::string::npos);

    SDxfData back;
    ASSERT_TRUE(Read(back, path));
    std::vector<std::string> layers;
    for (int i = 0; i < back.GetLayerSize(); ++i) layers.push_back(back.GetLayer(i)->GetName().ToUtf8());
    EXPECT_EQ(layers, (std::vector<std::string>{"壁_U-000A2", "壁_U-000D3", "0"}));
    const SDxfLineType* type = back.GetLineType(u"破_U-000A線");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetComment().ToUtf8(), "a_U-000Db");
    std::map<std::string, int> onLayers;
    std::vector<std::string> texts;
    for (int i = 0; i < back.GetSize(); ++i) {
        ++onLayers[back[i]->GetLayer().ToUtf8() + " " + back[i]->GetLineType().ToUtf8()];
        if (const auto* t = dynamic_cast<const SDxfText*>(back[i])) texts.push_back(t->GetText().ToUtf8());
        if (const auto* m = dynamic_cast<const SDxfMultiText*>(back[i])) texts.push_back(m->GetText().ToUtf8());
    }
    EXPECT_EQ(onLayers["壁_U-000A2 破_U-000A線"], 1);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "nul\\U+0000here\\U+000D\\U+000Ax"), texts.end());
    if (GetParam() >= DXF_VERSION_R13)
        EXPECT_NE(std::find(texts.begin(), texts.end(), "p\\U+0000q\\U+000Dr\\Ps"), texts.end());
    else
        EXPECT_NE(std::find(texts.begin(), texts.end(), "p\\U+0000q\\U+000Dr"), texts.end());

    int status = 0;
    const std::string out = RunScript("dump '" + path + "'", &status);
    if (status == 77 || status == 127) GTEST_SKIP() << "ezdxf cannot be used with /usr/bin/python3: " << out;
    ASSERT_EQ(status, 0) << out;
    int errors = 0;
    const std::string theirs = WithoutAudit(out, &errors);
    EXPECT_EQ(errors, 0) << out;
    // As above, ezdxf finds no attribute tags in AC1012.
    ExpectSameLines(theirs, Listing(back, GetParam() != DXF_VERSION_R13));
}

INSTANTIATE_TEST_SUITE_P(Versions, ControlCharacters, ::testing::ValuesIn(kVersions),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 0 ? std::string("JwCad") : "V" + std::to_string(i.param);
                         });

}  // namespace
