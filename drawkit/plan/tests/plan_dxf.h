// Helpers of the plan's DXF tests: a plan drawing of a DXF drawing's bytes,
// the bytes of a plan drawing's DXF drawing, and what a Python script of the
// test data says of DXF files.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawkit/dxf/dxfdata.h"
#include "drawkit/dxf/tests/dxftest.h"
#include "drawkit/plan/document.h"

namespace plantest {

// The plan drawing of a DXF drawing's bytes.
inline std::unique_ptr<SDrawkit> PlanOfDxf(const std::string& bytes) {
    SDxfData data;
    EXPECT_TRUE(dxftest::ReadBytes(data, bytes));
    auto doc = std::make_unique<SDrawkit>(SFormType(), 0.01);
    EXPECT_TRUE(doc->MakeDrawkit(data));
    return doc;
}

// The bytes of a plan drawing's DXF drawing in `version`.
inline std::string DxfOfPlan(SDrawkit& doc, int version) {
    SDxfData data;
    doc.MakeDxfData(&data);
    return dxftest::WrittenDrawing(data, version);
}

// The output of the test data's script `script` run on the files `paths`;
// `skip` when the system's Python or a module the script needs is missing.
inline std::string ScriptOnFiles(const char* script, const std::vector<std::string>& paths, bool& skip) {
    std::string args;
    for (const std::string& path : paths) args += " '" + path + "'";
    int status = 0;
    const std::string out = dxftest::RunPython(std::string(KIV_TEST_DATA) + "/" + script, args, &status);
    skip = status == 77 || status == 127;
    if (skip) return std::string();
    EXPECT_EQ(status, 0) << out;
    return out;
}

}  // namespace plantest
