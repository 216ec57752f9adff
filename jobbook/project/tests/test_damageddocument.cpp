// Documents with one byte changed: each is refused with the archive's
// exception or opens with every record the undamaged document holds. A
// damaged count or length must not send the reading into bytes that read
// as "no part here" and leave the rest of the document unread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/errorlogs.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/layoutdata.h"
#include "jobbook/project/objectsdata.h"
#include "jobbook/project/objectsetup.h"
#include "jobbook/project/planningdata.h"
#include "jobbook/project/tests/full_project.h"
#include "jobbook/project/tests/generated_building.h"
#include "jobbook/project/tests/project_test.h"
#include "jobbook/project/tests/records.h"
#include "material/element/materials.h"
#include "material/underlay/underlay.h"
#include "material/wall/bearingwall.h"
#include "object/solids.h"
#include "platform/core/asan.h"

namespace {

using namespace projecttest;

// A solid of the element with one face.
SObject* FacedSolid(DWORD element) {
    auto* s = new SObject;
    s->m_elementID = element;
    s->m_baseParts = 18;
    GPoints3d square;
    square.Add(GPoint3d(0, 0, 0));
    square.Add(GPoint3d(1000, 0, 0));
    square.Add(GPoint3d(1000, 1000, 0));
    square.Add(GPoint3d(0, 1000, 0));
    s->AddFace(square, SFaceData(0, true, 0, 0, 0));
    return s;
}

// Two buildings: the first calculated (elements with their solids and
// states, an underlay and a bearing wall that the body keeps in chunks of
// their own, an estimation with formwork records, planning data, generated
// objects with solids, error logs), the second never calculated (its input
// part alone, every other part absent as the format allows).
void FillProject(SProjectData& p) {
    p.ProjectID = 5;
    p.Name = u"検査";
    SBuildingData* calculated = NewBuilding(1);
    p.Add(calculated);
    calculated->CreateInputData();
    SInputData& input = *calculated->GetInputData();
    input.Create(0, 1, 0, 0);
    const std::vector<SMaterial*> elements = kivgen::MakeElements(input, 3);
    for (SMaterial* e : elements) input.GetMaterials().Add(e);
    kivgen::Shape(elements);
    SMaterials& ms = input.GetMaterials();
    SetupObjects(ms, nullptr);
    dynamic_cast<SHollowOutStates*>(elements[0])->SetHollowOutPartsCheckStates({1, 0, 1}, false);
    calculated->CreateActualEstimationData();
    SEstimationData* actual = calculated->GetActualEstimationData();
    actual->EnableMoldReport(true);
    for (int i = 0; i < ms.GetSize(); ++i) {
        SMaterial* m = ms.GetDataByIndex(i);
        actual->m_MoldReport.m_MoldData.Add(new SMoldData(m, m->GetObjectW(0)));
    }
    calculated->CreatePlanningData();
    calculated->GetPlanningData()->Add(new SLayoutData);
    calculated->CreateActualObjectsData();
    calculated->GetActualObjectsData()->GetObjects(0)->Add(FacedSolid(ms.GetDataByIndex(0)->GetMaterialID()));
    calculated->CreateStandardObjectsData();
    calculated->GetStandardObjectsData()->GetObjects(1)->Add(FacedSolid(ms.GetDataByIndex(1)->GetMaterialID()));
    calculated->CreateErrorLogs();
    calculated->GetErrorLogs()->Add(new SErrorLog(1, 10, u"重複"));
    calculated->GetErrorLogs()->Add(new SObjectErrorLog(2, 20, u"", 3, 100, 200));
    ms.Add(new SUnderlay);
    ms.Add(new SBearingWall);
    SBuildingData* fresh = NewBuilding(2);
    p.Add(fresh);
    AddOthers(*fresh);
}

std::vector<BYTE> StoredDocument(SProjectData& p) {
    return jobbooktest::Store([&](CArchive& ar) { kivfile::Store(ar, p); });
}

// Every byte of the document changed by each of the values (XOR): the
// changes that open without every record of the original (or with more or
// other records), described; those that lost one element to a shadowing ID
// are counted in shadowed.
std::vector<std::string> OpenedWithRecordsMissing(const std::vector<BYTE>& document,
                                                  std::initializer_list<BYTE> changes, size_t stride,
                                                  long* shadowed = nullptr) {
    std::unique_ptr<SProjectData> original;
    jobbooktest::Load(document, [&](CArchive& ar) { original = kivfile::Load(ar); });
    const projectrecords::Records records = projectrecords::Of(*original);
    std::vector<std::string> missing;
    std::vector<BYTE> damaged = document;
    for (size_t i = 0; i < document.size(); i += stride) {
        for (BYTE x : changes) {
            damaged[i] = static_cast<BYTE>(document[i] ^ x);
            std::unique_ptr<SProjectData> opened;
            try {
                jobbooktest::Load(damaged, [&](CArchive& ar) { opened = kivfile::Load(ar); });
            } catch (CException&) {
                continue;
            }
            const projectrecords::Records got = projectrecords::Of(*opened);
            const projectrecords::Outcome o = projectrecords::Compare(records, got);
            if (projectrecords::OneElementShadowed(records, got, o)) {
                if (shadowed) ++*shadowed;
            } else if (o.opened == projectrecords::Opened::Loss || o.opened == projectrecords::Opened::Different) {
                missing.push_back("byte " + std::to_string(i) + " ^ " + std::to_string(x) + ": " + o.first);
            }
        }
        damaged[i] = document[i];
    }
    return missing;
}

TEST(DamagedDocument, EveryChangedByteIsRefusedOrOpensWhole) {
    SProjectData p;
    FillProject(p);
    const std::vector<BYTE> document = StoredDocument(p);
    // The document holds every kind of record it is checked for.
    std::unique_ptr<SProjectData> back;
    ASSERT_TRUE(jobbooktest::Load(document, [&](CArchive& ar) { back = kivfile::Load(ar); }));
    const projectrecords::Records records = projectrecords::Of(*back);
    for (const char* name : {"b0.input.solids", "b0.input.underlays", "b0.input.extendMaterials",
                             "b0.input.extendOthers", "b0.actualEstimation.mold",
                             "b0.planning.layouts", "b0.actualObjects.group0", "b0.standardObjects.group1",
                             "b0.errorLogs.records", "b1.input.elements"})
        EXPECT_GT(records.count(name) ? records.at(name) : 0, 0) << name;
    EXPECT_EQ(records.count("b1.actualEstimation"), 0u);
    ASSERT_EQ(projectrecords::ChunkKindOffsets(document).size(), 3u);

    // Every bit inverted, and the lowest bit (a presence flag of 1 becomes 0).
    // Under AddressSanitizer a load costs some thirty times as much: there
    // every fifth byte is changed, which looks at every kind of field still.
    const size_t stride = KIV_ASAN ? 5 : 1;
    long shadowed = 0;
    const std::vector<std::string> missing = OpenedWithRecordsMissing(document, {0xFF, 0x01}, stride, &shadowed);
    std::cout << shadowed << " changes of " << 2 * document.size() / stride
              << " open with one element shadowed by another of its ID\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " changes of " << 2 * document.size() / stride
                                 << " open with records missing, the first: " << missing.front();
}

// The kinds of damage: each byte changed (XOR with a value), a byte
// inserted before each offset, each pair of neighbouring bytes swapped.
struct Damage {
    const char* name;
    // The damaged copy for an offset; false when it is the document itself.
    std::function<bool(const std::vector<BYTE>&, size_t, std::vector<BYTE>&)> make;
};

const std::vector<Damage>& Damages() {
    static const std::vector<Damage> damages = {
        {"xor 0xFF",
         [](const std::vector<BYTE>& d, size_t i, std::vector<BYTE>& out) {
             out = d;
             out[i] ^= 0xFF;
             return true;
         }},
        {"xor 0x01",
         [](const std::vector<BYTE>& d, size_t i, std::vector<BYTE>& out) {
             out = d;
             out[i] ^= 0x01;
             return true;
         }},
        {"0x00 inserted",
         [](const std::vector<BYTE>& d, size_t i, std::vector<BYTE>& out) {
             out = d;
             out.insert(out.begin() + static_cast<long>(i), BYTE(0x00));
             return true;
         }},
        {"0x7F inserted",
         [](const std::vector<BYTE>& d, size_t i, std::vector<BYTE>& out) {
             out = d;
             out.insert(out.begin() + static_cast<long>(i), BYTE(0x7F));
             return true;
         }},
        {"neighbours swapped",
         [](const std::vector<BYTE>& d, size_t i, std::vector<BYTE>& out) {
             if (i + 1 >= d.size() || d[i] == d[i + 1]) return false;
             out = d;
             std::swap(out[i], out[i + 1]);
             return true;
         }},
    };
    return damages;
}

struct Tally {
    long refused = 0, whole = 0, changed = 0, lost = 0, different = 0, shadowed = 0;
    std::map<std::string, long> changedBy;  // left over, by the record kind changed
    std::vector<std::string> losses;       // described
};

std::string KindOf(const std::string& record) {
    // "b0.actualEstimation.quantity.mold@3/0" -> "actualEstimation.quantity.mold"
    const size_t dot = record.find('.');
    const std::string rest = dot == std::string::npos ? record : record.substr(dot + 1);
    return rest.substr(0, rest.find('@'));
}

// Every damage of every kind at every stride-th offset: refused, opened
// whole, opened with a stored value changed, or opened with something lost.
std::vector<Tally> Sweep(const std::vector<BYTE>& document, size_t stride) {
    std::unique_ptr<SProjectData> original;
    jobbooktest::Load(document, [&](CArchive& ar) { original = kivfile::Load(ar); });
    const projectrecords::Records records = projectrecords::Of(*original);
    std::vector<Tally> tallies(Damages().size());
    std::vector<BYTE> damaged;
    for (size_t k = 0; k < Damages().size(); ++k) {
        Tally& t = tallies[k];
        for (size_t i = 0; i < document.size(); i += stride) {
            if (!Damages()[k].make(document, i, damaged)) continue;
            std::unique_ptr<SProjectData> opened;
            try {
                jobbooktest::Load(damaged, [&](CArchive& ar) { opened = kivfile::Load(ar); });
            } catch (CException&) {
                ++t.refused;
                continue;
            }
            const projectrecords::Records got = projectrecords::Of(*opened);
            const projectrecords::Outcome o = projectrecords::Compare(records, got);
            if (projectrecords::OneElementShadowed(records, got, o)) {
                ++t.shadowed;
            } else if (o.opened == projectrecords::Opened::Whole) {
                ++t.whole;
            } else if (o.opened == projectrecords::Opened::Different) {
                ++t.different;
                if (t.losses.size() < 20) t.losses.push_back("offset " + std::to_string(i) + ": more " + o.first);
            } else if (o.opened == projectrecords::Opened::ValueChanged) {
                ++t.changed;
                ++t.changedBy[KindOf(o.first)];
            } else {
                ++t.lost;
                if (t.losses.size() < 20) t.losses.push_back("offset " + std::to_string(i) + ": " + o.first);
            }
        }
    }
    return tallies;
}

// A project of two buildings with every part (statements, underlays with
// entities, extended materials with a hosted window, others records)
// damaged every way at every offset: each copy is refused or opens with all
// that the statements show, every element, underlay, extended record and
// host. Left over are copies with a stored value changed into another valid
// one (a quantity, a record's floor or span turned into another listed one).
TEST(DamagedDocument, EveryDamageOfAFullProjectIsRefusedOrOpensWhole) {
    SProjectData p;
    fullproject::Fill(p);
    const std::vector<BYTE> document = StoredDocument(p);
    std::unique_ptr<SProjectData> back;
    ASSERT_TRUE(jobbooktest::Load(document, [&](CArchive& ar) { back = kivfile::Load(ar); }));
    const projectrecords::Records records = projectrecords::Of(*back);
    for (const char* name : {"b0.input.underlays", "b0.input.underlayEntities", "b0.input.extendMaterials",
                             "b0.input.extendOthers", "b1.input.underlays", "b1.input.extendMaterials",
                             "b1.input.extendOthers", "b0.actualEstimation.mold", "b0.actualEstimation.concrete",
                             "b0.actualEstimation.moldOpenings", "b0.actualEstimation.earthwork"})
        EXPECT_GT(records.count(name) ? records.at(name) : 0, 0) << name;
    int shown = 0, hosts = 0;
    for (const auto& [name, count] : records) {
        shown += name.find(".shown.") != std::string::npos;
        hosts += name.find(".hosts.parked") != std::string::npos;
    }
    EXPECT_GT(shown, 8);
    EXPECT_EQ(hosts, 2);
    ASSERT_EQ(projectrecords::ChunkKindOffsets(document).size(), 3u);

    // Every offset takes about a minute in the plain build. Under
    // AddressSanitizer a load costs some thirty times as much: there every
    // sixteenth offset is damaged, which still meets every kind of field.
    const size_t stride = KIV_ASAN ? 16 : 1;
    const auto start = std::chrono::steady_clock::now();
    const std::vector<Tally> tallies = Sweep(document, stride);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "document of " << document.size() << " bytes, every " << stride << " offset(s), " << seconds
              << " s\n";
    for (size_t k = 0; k < tallies.size(); ++k) {
        const Tally& t = tallies[k];
        std::cout << Damages()[k].name << ": refused " << t.refused << ", opened whole " << t.whole
                  << ", a stored value changed " << t.changed << ", opened with loss " << t.lost
                  << ", opened with more or other records " << t.different
                  << ", one element shadowed by another of its ID " << t.shadowed << "\n";
        for (const auto& [kind, n] : t.changedBy) std::cout << "  changed " << kind << ": " << n << "\n";
        for (const std::string& loss : t.losses) std::cout << "  lost at " << loss << "\n";
        EXPECT_EQ(t.lost + t.different, 0) << Damages()[k].name << ", the first: "
                                           << (t.losses.empty() ? "" : t.losses.front());
    }
}

std::vector<BYTE> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the writers of this suite make still opens whole under the reader's
// checks, and stores again as it was read: the sample as the generator
// writes it now and as earlier versions wrote it, the documents the fuzz
// corpus keeps, the projects the tests build, and projects changed the way
// the editing paths change them (elements removed, a building copied, its
// estimation copied or derived, a schedule row removed).
TEST(DamagedDocument, WhatTheWritersMakeStillOpens) {
    const std::string data = KIV_TEST_DATA;
    const std::string corpus = data + "/../../fuzz/corpus/kivbody/";
    struct File {
        std::string path;
        int skip;  // the bytes before the document (the corpus's mode byte)
        bool document;  // a document with its header, else a building record
    };
    const File files[] = {
        {data + "/../../../../samples/sample.kiv", 0, true},
        {data + "/sample.kiv", 0, true},
        {data + "/sample-first.kiv", 0, true},
        {data + "/sample-second.kiv", 0, true},
        {corpus + "backup_two", 1, true},
        {corpus + "doc_calculated", 1, true},
        {corpus + "doc_empty", 1, true},
        {corpus + "doc_two", 1, true},
        {corpus + "doc_span_removed", 1, true},
        {corpus + "doc_twins_one_class", 1, true},
        {corpus + "doc_twins_extended", 1, true},
        {corpus + "building103", 1, false},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.path);
        const std::vector<BYTE> bytes = FileBytes(f.path);
        ASSERT_GT(bytes.size(), size_t(f.skip));
        const std::vector<BYTE> body(bytes.begin() + f.skip, bytes.end());
        try {
            std::unique_ptr<CObject> read;
            EXPECT_TRUE(jobbooktest::Load(body, [&](CArchive& ar) {
                if (f.document)
                    read.reset(kivfile::Load(ar).release());
                else
                    read.reset(ar.ReadObject(RUNTIME_CLASS(SBuildingData)));
            }));
            EXPECT_TRUE(read);
        } catch (CException& e) {
            ADD_FAILURE() << "refused: " << CStringA(e.GetMessageText()).GetString();
        }
    }

    const struct Made {
        const char* what;
        std::function<void(SProjectData&)> make;
    } made[] = {
        {"the damage test's project", FillProject},
        {"the full project", fullproject::Fill},
        {"a generated framed building",
         [](SProjectData& p) {
             SBuildingData* b = NewBuilding(3);
             p.Add(b);
             b->CreateInputData();
             kivgen::Generate(*b->GetInputData(), 64, true);
         }},
        {"records without schedule copies",
         [](SProjectData& p) {
             SBuildingData* b = NewBuilding(4);
             p.Add(b);
             AddOthers(*b);
             b->CreateActualEstimationData();
             b->GetActualEstimationData()->EnableMoldReport(true);
             b->GetActualEstimationData()->m_MoldReport.m_MoldData.Add(new SMoldData);
         }},
        {"elements, a window and its wall removed",
         [](SProjectData& p) {
             fullproject::Fill(p);
             SMaterials& ms = p[0]->GetInputData()->GetMaterials();
             SArray<DWORD> walls = ms.GetIDs(14, SMaterials::kNone);
             for (int i = ms.GetSize() - 1; i >= 0; --i) {
                 SMaterial* m = ms.GetDataByIndex(i);
                 if (dynamic_cast<SOpening*>(m) || dynamic_cast<SBearingWall*>(m) || i % 3 == 0)
                     ms.RemoveAt(m->GetMaterialID());
             }
         }},
        {"a building copied, its estimation copied and derived",
         [](SProjectData& p) {
             fullproject::Fill(p);
             auto* copy = new SBuildingData(p[0]);
             copy->BuildingID = 9;
             p.Add(copy);
             p[1]->CopyEstimateData(p[0]);
             p[0]->GetActualEstimationData()->EnableMoldReport(true);
             p[0]->SetupOldEstimationData();
         }},
        {"a span removed from the building's schedules after the estimation",
         [](SProjectData& p) {
             fullproject::Fill(p);
             SList& list = p[0]->GetInputData()->GetList();
             list.m_Span.RemoveSpan(list.m_Span.Find(u"A工区"));
         }},
    };
    for (const Made& m : made) {
        SCOPED_TRACE(m.what);
        SProjectData p;
        m.make(p);
        const std::vector<BYTE> document = StoredDocument(p);
        std::unique_ptr<SProjectData> back;
        try {
            ASSERT_TRUE(jobbooktest::Load(document, [&](CArchive& ar) { back = kivfile::Load(ar); }));
        } catch (CException& e) {
            ADD_FAILURE() << "refused: " << CStringA(e.GetMessageText()).GetString();
            continue;
        }
        EXPECT_EQ(projectrecords::Of(*back), projectrecords::Of(p));
        EXPECT_EQ(StoredDocument(*back), document);
    }
}

// A document is its project record and nothing after it; a chunk image
// holds one entry per building and nothing after them. Bytes left over (a
// count damaged) refuse the document; what the writer made opens whole.
TEST(DamagedDocument, DocumentsAndChunkImagesAreReadToTheirEnd) {
    SProjectData p;
    p.ProjectID = 3;
    p.Add(NewBuilding(1));
    AddOthers(*p[0]);
    const std::vector<BYTE> document = StoredDocument(p);
    std::unique_ptr<SProjectData> q;
    ASSERT_TRUE(jobbooktest::Load(document, [&](CArchive& ar) { q = kivfile::Load(ar); }));
    EXPECT_EQ(q->GetBuildingSize(), 1);
    Bytes longer(document);
    longer.u8(0);
    EXPECT_THROW(jobbooktest::Load(longer, [&](CArchive& ar) { kivfile::Load(ar); }), CArchiveException);

    // The last chunk, the extended others chunk, starts its image with the
    // count of the building's records (1).
    const Bytes stored = StoreObject(&p);
    const std::vector<size_t> chunks = projectrecords::ChunkKindOffsets(stored);
    ASSERT_EQ(chunks.size(), 3u);
    const size_t at = chunks[2] + 16;
    int32_t count = 0;
    std::memcpy(&count, stored.data() + at, 4);
    ASSERT_EQ(count, 1);
    for (int32_t n : {0, -1}) {
        Bytes damaged = stored;
        std::memcpy(damaged.data() + at, &n, 4);
        EXPECT_THROW(LoadObject<SProjectData>(damaged), CArchiveException) << n;
    }
}

}  // namespace
