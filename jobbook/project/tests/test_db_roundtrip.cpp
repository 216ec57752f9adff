// A project taken along every path between memory, document, database,
// backup and cabinet gives back what its user had after every leg: memory →
// document → database → document → backup → restored into the database
// project (and written back) → cabinet. What the user sees: the project's
// and each building's names and fields; each building's elements with their
// records (geometry and properties), hosts, floors, rows and children, the
// floors, spans and schedules; the others elements' hollow-out states; the
// parts each building holds; every statement's records by floor and span
// with their quantities, and each record field by field; the estimations'
// issuer texts and schedule copies. On SQLite and PostgreSQL; with plain names (with
// tabs), with the marks of the JIS mapping in the names, and with estimation
// records on a span that was removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <sstream>

#include "jobbook/estimation/recordlists.h"
#include "jobbook/project/kivfile.h"
#include "jobbook/project/tests/every_family.h"
#include "jobbook/project/tests/store_db.h"
#include "material/element/tests/model_snapshot.h"
#include "morv/cabinet.h"
#include "platform/core/archive.h"
#include "platform/core/file.h"

namespace {

using namespace storetest;

// An estimation as its statements show it: the issuer texts of the covers,
// the names in the schedule copies and each copy as stored, and every record
// of every list field by field: its element, floor, span and parts code, its
// name, schedule name and size, and its stored record (the quantities). The
// records of a list are compared as a set, whatever their order.
struct Estimation {
    bool held = false;
    std::vector<std::u16string> issuer;
    std::vector<std::string> names;
    std::vector<std::vector<BYTE>> copies;
    std::vector<std::vector<std::string>> records;
    bool operator==(const Estimation&) const = default;
};

// The picture of a project its user sees.
struct Picture {
    std::vector<std::u16string> texts;
    std::vector<double> numbers;
    struct Building {
        std::u16string name;
        std::vector<double> fields;
        bool input = false;
        modelsnapshot::Snapshot model;
        std::map<DWORD, std::vector<int>> states;
        Estimation actual, standard;
    };
    std::vector<Building> buildings;
    projectrecords::Records records;
};

std::u16string Text(const CStringW& s) { return std::u16string(s.GetString(), static_cast<size_t>(s.GetLength())); }

// The records that do not hang on where the store parks elements (the side
// arrays a store fills) or on the reference part, a database building's
// vehicle for them.
bool Parked(const std::string& name) {
    for (const char* part : {".reference", ".input.underlays", ".input.extendMaterials", ".input.extendOthers",
                             ".hosts.parked", ".underlayEntities", ".othersRecords."})
        if (name.find(part) != std::string::npos) return true;
    return false;
}

std::string Utf8(const std::u16string& s) { return CStringW(s.c_str()).ToUtf8(); }

std::string Hex(const std::vector<BYTE>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (BYTE b : bytes) out += {digits[b >> 4], digits[b & 15]};
    return out;
}

Estimation TakeEstimation(const SEstimationData* e) {
    Estimation pe;
    if (!e) return pe;
    SEstimationData& m = const_cast<SEstimationData&>(*e);
    pe.held = true;
    for (const CStringW* t : {&m.m_strIssuer, &m.m_strPostalCode, &m.m_strAddress, &m.m_strTel, &m.m_strFax})
        pe.issuer.push_back(Text(*t));
    for (int i = 0; i < m.m_Floor.GetSize(); ++i)
        pe.names.push_back("floor " + std::to_string(m.m_Floor.GetID(i)) + " " + m.m_Floor.GetAt(i)->m_strName.ToUtf8());
    for (INT_PTR i = 0; i < m.m_Parts.GetSize(); ++i)
        pe.names.push_back("parts " + std::to_string(i) + " " + m.m_Parts[static_cast<int>(i)].ToUtf8());
    for (int i = 0; i < m.m_Span.GetSize(); ++i)
        pe.names.push_back("span " + std::to_string(m.m_Span.GetAt(i).m_dwID) + " " + m.m_Span.GetAt(i).m_strName.ToUtf8());
    for (int i = 0; i < m.m_Concrete.GetSize(); ++i)
        pe.names.push_back("concrete " + std::to_string(m.m_Concrete.GetAt(i).m_dwID) + " " +
                           m.m_Concrete.GetAt(i).m_strName.ToUtf8());
    using modelsnapshot::detail::Stored;
    pe.copies = {Stored([&](CArchive& ar) { m.m_Floor.Serialize(ar); }),
                 Stored([&](CArchive& ar) { m.m_Parts.Serialize(ar, 1); }),
                 Stored([&](CArchive& ar) { m.m_Span.Serialize(ar); }),
                 Stored([&](CArchive& ar) { m.m_Concrete.Serialize(ar); }),
                 Stored([&](CArchive& ar) { m.m_ConcreteShared.Serialize(ar, 1); }),
                 Stored([&](CArchive& ar) { m.m_UnderConcrete.Serialize(ar); }),
                 Stored([&](CArchive& ar) { m.m_EntityList.Serialize(ar); })};
    estimation::EachRecordList(m, [&](auto& records, DWORD) {
        std::vector<std::string> list;
        for (INT_PTR i = 0; i < records.GetSize(); ++i) {
            auto& r = *records[i];
            list.push_back("element " + std::to_string(r.GetMaterialID()) + " floor " + std::to_string(r.GetFloorID()) +
                           " span " + std::to_string(r.GetSpanID()) + " parts " + std::to_string(r.GetParts()) +
                           " name '" + r.GetName().ToUtf8() + "' schedule '" + r.GetListName().ToUtf8() +
                           "' size '" + r.GetListSize().ToUtf8() + "' record " +
                           Hex(Stored([&](CArchive& ar) { r.Serialize(ar, SEstimationData::kVersion); })));
        }
        std::sort(list.begin(), list.end());
        pe.records.push_back(std::move(list));
    });
    return pe;
}

// What the estimation b shows otherwise than a, first of each kind.
void EstimationDifferences(std::ostream& out, const std::string& at, const Estimation& a, const Estimation& b) {
    if (a.held != b.held) out << at << "held / not\n";
    if (a.issuer != b.issuer)
        for (size_t i = 0; i < a.issuer.size() && i < b.issuer.size(); ++i)
            if (a.issuer[i] != b.issuer[i]) out << at << "issuer text " << i << ": " << Utf8(a.issuer[i]) << " / " << Utf8(b.issuer[i]) << "\n";
    if (a.names != b.names) {
        size_t i = 0;
        while (i < a.names.size() && i < b.names.size() && a.names[i] == b.names[i]) ++i;
        out << at << "schedule copy names: " << (i < a.names.size() ? a.names[i] : "(none)") << " / "
            << (i < b.names.size() ? b.names[i] : "(none)") << "\n";
    }
    for (size_t k = 0; k < a.copies.size() && k < b.copies.size(); ++k)
        if (a.copies[k] != b.copies[k]) out << at << "schedule copy " << k << " differs\n";
    if (a.records.size() != b.records.size()) {
        out << at << "the record lists differ\n";
        return;
    }
    for (size_t k = 0, shown = 0; k < a.records.size() && shown < 3; ++k) {
        if (a.records[k] == b.records[k]) continue;
        ++shown;
        std::vector<std::string> gone, other;
        std::set_difference(a.records[k].begin(), a.records[k].end(), b.records[k].begin(), b.records[k].end(),
                            std::back_inserter(gone));
        std::set_difference(b.records[k].begin(), b.records[k].end(), a.records[k].begin(), a.records[k].end(),
                            std::back_inserter(other));
        out << at << "record list " << k << ": " << gone.size() << " records otherwise, e.g. "
            << (gone.empty() ? "(none)" : gone[0].substr(0, 200)) << " / "
            << (other.empty() ? "(none)" : other[0].substr(0, 200)) << "\n";
    }
}

Picture Take(const SProjectData& p) {
    Picture pic;
    pic.texts = {Text(p.Name), Text(p.PostalCode), Text(p.Address)};
    pic.numbers = {double(p.OrdererCompanyID), double(p.OrdererID), double(p.PrefectureID),
                   double(p.ArchitectureType), double(p.PlanType), p.BuildingSpace, p.TotalSpace};
    for (int i = 0; i < p.GetBuildingSize(); ++i) {
        const SBuildingData& b = *p[i];
        Picture::Building pb;
        pb.name = Text(b.Name);
        pb.fields = {double(b.UseID),  double(b.Structure), double(b.FoundationType), b.BuildingSpace,
                     b.TotalSpace,     b.FloorSpace,        b.OtherSpace,             double(b.PH),
                     double(b.FL),     double(b.BF),        double(b.MF),             double(b.FF)};
        if (const SInputData* input = b.GetInputData()) {
            pb.input = true;
            const SMaterials& ms = input->GetMaterials();
            pb.model = modelsnapshot::Take(input->GetList(), ms);
            for (int k = 0; k < ms.GetSize(); ++k)
                if (const auto* s = dynamic_cast<const SHollowOutStates*>(ms.GetDataByIndex(k)))
                    pb.states[ms.GetDataByIndex(k)->GetMaterialID()] = s->GetHollowOutPartsCheckStates();
        }
        pb.actual = TakeEstimation(b.GetActualEstimationData());
        pb.standard = TakeEstimation(b.GetStandardEstimationData());
        pic.buildings.push_back(std::move(pb));
    }
    for (const auto& [name, count] : projectrecords::Of(p))
        if (!Parked(name)) pic.records[name] = count;
    return pic;
}

// What b shows otherwise than a ("" when nothing).
std::string Differences(const Picture& a, const Picture& b) {
    std::ostringstream out;
    if (a.texts != b.texts)
        for (size_t i = 0; i < a.texts.size() && i < b.texts.size(); ++i)
            if (a.texts[i] != b.texts[i]) out << "project text " << i << ": " << Utf8(a.texts[i]) << " / " << Utf8(b.texts[i]) << "\n";
    if (a.numbers != b.numbers) out << "project fields differ\n";
    if (a.buildings.size() != b.buildings.size()) return out.str() + "the number of buildings differs\n";
    for (size_t i = 0; i < a.buildings.size(); ++i) {
        const Picture::Building &x = a.buildings[i], &y = b.buildings[i];
        const std::string at = "building " + std::to_string(i) + ": ";
        if (x.name != y.name) out << at << "name " << Utf8(x.name) << " / " << Utf8(y.name) << "\n";
        if (x.fields != y.fields) out << at << "fields differ\n";
        if (x.input != y.input) out << at << "input part held / not\n";
        if (!(x.model == y.model)) out << at << modelsnapshot::Differences(x.model, y.model) << "\n";
        if (x.states != y.states) out << at << "hollow-out states differ\n";
        EstimationDifferences(out, at + "actual estimation: ", x.actual, y.actual);
        EstimationDifferences(out, at + "standard estimation: ", x.standard, y.standard);
    }
    const projectrecords::Outcome o = projectrecords::Compare(a.records, b.records);
    if (o.opened != projectrecords::Opened::Whole) out << "records: " << o.first << " differs\n";
    return out.str();
}

// The classes of the building's elements: one of every family.
const char* const kFamilies[] = {
    "SStraightCoreLine", "SCurveCoreLine", "SSubline", "SSpan", "SColumn", "SDetachedFoundation",
    "SClothFoundation", "SGirder", "SGirderPC", "SNormalSlab", "SSlabPC", "SType1Slab",
    "SType2Slab", "SType3Slab", "SType4Slab", "SStep", "SDrain", "SBearingWall", "SNormalWall", "SHandrailWall",
    "SLeaningWall", "SOpening", "SNormalStaircase", "SSectorStaircase", "SSpiralStaircase", "SExcavation",
    "SBackFilling", "SSite", "SDecoration", "SType0Others", "SType1Others", "SType2Others", "SType3Others",
    "SUnderlay"};

class RoundTrip : public StoreDb {
protected:
    std::string Path(const char* name) { return scratch->dir.path + "/" + name; }
    static CStringW Wide(const std::string& s) { return CStringW::FromUtf8(s); }

    // Saved to a document and opened again.
    std::unique_ptr<SProjectData> ThroughDocument(SProjectData& project, const char* name) {
        const CStringW path = Wide(Path(name));
        kivfile::SaveFile(path, project);
        return kivfile::OpenFile(path);
    }

    // The database project's rows without their parts, the backup restored
    // into it; then written back and loaded again.
    std::unique_ptr<SProjectData> Restored(SProjectData& document, const Picture& expected) {
        const CStringW backup = Wide(Path("控え.kiv"));
        kivfile::SaveFile(backup, document, kivfile::Kind::Backup);
        std::unique_ptr<SProjectData> target(SProjectTable::LoadData(&db, document.ProjectID));
        EXPECT_TRUE(target);
        if (!target) return nullptr;
        SPArray<SBuildingData> rows;
        SBuildingTable::LoadData(rows, &db, target->ProjectID);
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) target->Add(rows[i]);
        bool restored = false;
        {
            CFile file(backup.GetString(), CFile::modeRead | CFile::typeBinary);
            CArchive ar(&file, CArchive::load);
            EXPECT_EQ(kivfile::ReadHeader(ar), kivfile::Kind::Backup);
            restored = target->RestoreBackupFile(ar);
        }
        EXPECT_TRUE(restored);
        EXPECT_EQ(Differences(expected, Take(*target)), "") << "restored";
        // Written back whole: the project's row, its buildings' rows and
        // their parts in one store.
        CStringW reason;
        EXPECT_TRUE(SProjectTable::StoreProject(target.get(), &db, 6, &reason)) << reason.ToUtf8();
        return LoadFromDatabase(target->ProjectID);
    }

    // Saved into a cabinet beside it and opened from the cabinet, as the
    // list program opens one.
    std::unique_ptr<SProjectData> ThroughCabinet(SProjectData& project) {
        const std::string kiv = Path("現場.kiv"), kivc = Path("現場.kivc");
        kivfile::SaveFile(Wide(kiv), project);
        SCabinet packer;
        EXPECT_TRUE(packer.Open(Wide(kivc).GetString(), SCabinet::ModeCompress));
        EXPECT_TRUE(packer.Compression(Wide(kiv).GetString(), nullptr));
        packer.Close();
        EXPECT_EQ(packer.GetLastError(), 0u);
        SCabinet cabinet;
        SArray<CStringW> names;
        EXPECT_TRUE(cabinet.Open(Wide(kivc).GetString(), SCabinet::ModeExtract));
        EXPECT_TRUE(cabinet.GetFileNameList(names, nullptr));
        EXPECT_EQ(names.GetSize(), 1);
        if (names.GetSize() != 1) return nullptr;
        CFile* member = cabinet.OpenFile(names[0].GetString(), nullptr);
        EXPECT_TRUE(member);
        if (!member) return nullptr;
        CArchive ar(member, CArchive::load, 4096);
        std::unique_ptr<SProjectData> opened = kivfile::Load(ar);
        ar.Close();
        cabinet.Close();
        return opened;
    }

    void Legs(bool jis, bool removeSpan) {
        SProjectData memory;
        everyfamily::Fill(memory, everyfamily::NamesWith(jis), removeSpan);
        // The statements' covers name their issuer.
        for (int i = 0; i < memory.GetBuildingSize(); ++i)
            for (SEstimationData* e : {memory[i]->GetActualEstimationData(), memory[i]->GetStandardEstimationData()})
                if (e) {
                    e->m_strIssuer = u"大阪建設株式会社";
                    e->m_strPostalCode = u"530-0001";
                    e->m_strAddress = u"大阪市北区梅田1-1";
                    e->m_strTel = u"06-1234-5678";
                    e->m_strFax = u"06-1234-5679";
                }
        const Picture expected = Take(memory);
        // Every family is there.
        std::set<std::string> classes;
        for (const auto& [id, e] : expected.buildings[0].model.elements) classes.insert(e.cls);
        for (const char* cls : kFamilies) EXPECT_TRUE(classes.count(cls)) << cls;
        ASSERT_EQ(classes.size(), std::size(kFamilies));

        auto leg = [&](const char* name, const std::function<std::unique_ptr<SProjectData>()>& go) {
            std::unique_ptr<SProjectData> p;
            try {
                p = go();
            } catch (CException& e) {
                ADD_FAILURE() << name << ": raised " << e.GetMessageText().ToUtf8();
                return p;
            }
            if (!p) {
                ADD_FAILURE() << name << ": no project";
                return p;
            }
            EXPECT_EQ(Differences(expected, Take(*p)), "") << name;
            return p;
        };
        std::unique_ptr<SProjectData> document = leg("memory → document", [&] { return ThroughDocument(memory, "1.kiv"); });
        ASSERT_TRUE(document);
        EXPECT_EQ(Differences(expected, Take(memory)), "") << "the save changed the project";
        std::unique_ptr<SProjectData> database = leg("document → database", [&] {
            // A new project of the database, stored whole.
            CStringW reason;
            EXPECT_TRUE(SProjectTable::StoreProject(document.get(), &db, 5, &reason)) << reason.ToUtf8();
            EXPECT_TRUE(document->IsDatabase());
            return LoadFromDatabase(document->ProjectID);
        });
        ASSERT_TRUE(database);
        std::unique_ptr<SProjectData> again = leg("database → document", [&] { return ThroughDocument(*database, "2.kiv"); });
        ASSERT_TRUE(again);
        std::unique_ptr<SProjectData> restored = leg("document → backup → restored into the database",
                                                     [&] { return Restored(*again, expected); });
        ASSERT_TRUE(restored);
        leg("database → cabinet", [&] { return ThroughCabinet(*restored); });
    }
};

TEST_P(RoundTrip, EveryLegGivesBackWhatTheUserHad) { Legs(false, false); }

TEST_P(RoundTrip, NamesWithTheMarksOfTheJISMapping) { Legs(true, false); }

TEST_P(RoundTrip, EstimationRecordsOnARemovedSpan) { Legs(false, true); }

KIV_DB_ENGINES(RoundTrip);

}  // namespace
