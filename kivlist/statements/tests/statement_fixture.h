// A building with two floors and two spans for the statement tests: the
// estimation data, the statement document over it and a recording device
// context whose text cells are read back as (column, width, row, text).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "jobbook/estimation/estimationdata.h"
#include "jobbook/project/buildingdata.h"
#include "jobbook/project/projectdata.h"
#include "kivlist/document/buildingdoc.h"
#include "kivlist/statement/listview.h"
#include "kivlist/statement/quantitytext.h"
#include "kivlist/statement/textexport.h"
#include "material/lists/list.h"
#include "platform/gfx/dc.h"

namespace statementtest {

constexpr DWORD kAny = 0x7fffffff;
constexpr int kAnyPart = 0x7fffffff;

using Cell = std::tuple<int, int, int, std::u16string>;

inline std::vector<Cell> Cells(const CDC& dc, const SCellGrid& grid)
{
    std::vector<Cell> cells;
    for (const auto& call : dc.Calls())
        if (call.name == "DrawText")
            cells.emplace_back(call.rect.left / grid.GetColumnWidth(),
                               (call.rect.right - call.rect.left) / grid.GetColumnWidth(),
                               call.rect.top / grid.GetRowHeight(), call.text);
    return cells;
}

inline bool HasCell(const std::vector<Cell>& cells, const Cell& cell)
{
    for (const Cell& c : cells)
        if (c == cell)
            return true;
    return false;
}

inline std::u16string Text(const CStringW& s) { return std::u16string(s.GetString()); }

// The bytes of the CSV file the text is written to.
inline std::string CsvFileBytes(const CStringW& text)
{
    const std::string path = ::testing::TempDir() + "kivlist_statement.csv";
    if (!statement_export::WriteCsvFile(CStringW(cp932::ToWide(path.c_str())), text))
        return "(not written)";
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove(path.c_str());
    return bytes;
}

class StatementFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::gfx::SetFixedTextMetrics(true);
        COptionSettings::SetSignificantDigits(2);
        project.Name = u"工事";
        building.Name = u"本館";
        building.CreateActualEstimationData();
        data = building.GetActualEstimationData();
        // Floors are added above the first: the list reads 1階, 2階.
        f2 = list.m_Floor.Add(u"2階");
        f1 = list.m_Floor.Add(u"1階");
        data->m_Floor = list.m_Floor;
        data->m_Span.SetDefaultSettings();
        s1 = data->m_Span.AddSpan(u"A工区");
        s2 = data->m_Span.AddSpan(u"B工区");
        data->m_Parts[3] = u"柱";
        data->m_Parts[5] = u"梁";
    }
    void TearDown() override
    {
        platform::gfx::SetFixedTextMetrics(false);
        COptionSettings::SetSignificantDigits(2);
    }
    void Bind() { doc.Bind(&project, &building, CBuildingDoc::kActual); }

    SList list;
    SProjectData project;
    SBuildingData building;
    SEstimationData* data = nullptr;
    CBuildingDoc doc;
    CRecordingDC dc{4000, 8000};
    DWORD f1 = 0, f2 = 0, s1 = 0, s2 = 0;
};

// The classes and ids of a group's children, as "T0 T3 I F S3 O ...".
inline std::string Shape(const SPageMaps* group)
{
    std::string out;
    for (int i = 0; i < group->GetSize(); ++i) {
        const SPageMap* node = group->GetAt(i);
        if (!out.empty())
            out += ' ';
        if (dynamic_cast<const STitlePage*>(node))
            out += "T" + std::to_string(node->m_nID);
        else if (dynamic_cast<const SIndexPage*>(node))
            out += "I";
        else if (auto* floor = dynamic_cast<const SFloorPage*>(node))
            out += "F" + std::to_string(floor->m_dwFloorID) + "{" + Shape(floor) + "}";
        else if (auto* span = dynamic_cast<const SSpanPage*>(node))
            out += "S" + std::to_string(span->m_dwSpanID) + "{" + Shape(span) + "}";
        else if (dynamic_cast<const SStatementPage*>(node))
            out += "P" + std::to_string(node->m_nID);
        else if (dynamic_cast<const SOpeningPage*>(node))
            out += "O";
    }
    return out;
}

// Unchecks every leaf under the group.
inline void Uncheck(SPageMap* node)
{
    if (auto* group = dynamic_cast<SPageMaps*>(node)) {
        for (int i = 0; i < group->GetSize(); ++i)
            Uncheck(group->GetAt(i));
    } else {
        node->SetChecked(false);
    }
}

}  // namespace statementtest
