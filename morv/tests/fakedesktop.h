// A desktop of the test's own for documents opened through xdg-open: while
// the object lives, PATH holds only its folder, with an xdg-open that notes
// the document it was given and an xdg-mime that names the application for
// one type (a PDF viewer unless told otherwise), or none. Either program can
// be left out; others (a browser) can be put in. For the widget tests.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "morv/tests/ui_testenv.h"

class FakeDesktop {
public:
    // query: what xdg-mime answers for type (null: no xdg-mime).
    FakeDesktop(const std::string& folder, bool opener, const char* query, const char* type = "application/pdf")
        : m_folder(folder)
    {
        std::filesystem::create_directories(folder);
        std::filesystem::remove(Noted());
        std::filesystem::remove(folder + "/xdg-open");
        std::filesystem::remove(folder + "/xdg-mime");
        if (opener)
            Script(folder + "/xdg-open",
                   "printf '%s' \"$1\" > '" + Noted() + ".tmp' && /bin/mv '" + Noted() + ".tmp' '" + Noted() + "'");
        if (query)
            Script(folder + "/xdg-mime", std::string("[ \"$3\" = ") + type + " ] && echo '" + query + "'");
        if (const char* path = ::getenv("PATH"))
            m_path = path;
        ::setenv("PATH", folder.c_str(), 1);
    }
    ~FakeDesktop() { ::setenv("PATH", m_path.c_str(), 1); }
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // Puts a program of that name in the folder (it does nothing).
    void AddProgram(const std::string& name) const { Script(m_folder + "/" + name, "true"); }

    // The document xdg-open was started on. Where one is expected, once
    // xdg-open has noted it (the test's time limit bounds the wait); where
    // none is, what was noted by the time the program is idle (that nothing
    // comes cannot be waited for).
    std::string Opened(bool expected = true) const
    {
        if (expected)
            UiWaitFor([this] { return std::filesystem::exists(Noted()); }, "xdg-open to note its document");
        else
            UiDrain();
        std::ifstream in(Noted());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
private:
    std::string Noted() const { return m_folder + "/opened"; }
    static void Script(const std::string& path, const std::string& body)
    {
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), 0755);
    }

    std::string m_folder;
    std::string m_path;
};
