// Cabinet archives, the container of .kivc project files.
//
// One SCabinet is open in the process at a time, for compression (writing
// a new cabinet) or for extraction. Compression writes one folder with the
// object's compression type (LZX with a 2^21 window by default, as every
// .kivc is written); extraction lists the members in cabinet order, opens
// one as a file, or writes one, several or all of them into a folder.
// Progress goes to a window as SCabinet::ProgressMessage with wParam the
// bytes done and lParam the bytes in total, at most every 100 ms; while it
// reports, the caller's pending messages for that window are dispatched.
//
// Failures return false (0, null) with a code for GetLastError and a text
// for GetErrorText; nothing is shown and nothing raised. Member names from a
// cabinet never leave the target folder: their directories are dropped, and
// names with "..", absolute names and names with control characters stop
// the extraction (code 11).
#pragma once

#include <memory>

#include "morv/containers.h"
#include "platform/core/cstring.h"
#include "platform/core/file.h"
#include "platform/core/types.h"

namespace platform::cab {
class CabReader;
class CabWriter;
}  // namespace platform::cab

class SCabinet {
public:
    enum : UINT { ProgressMessage = 0x8100 };  // WM_APP + 0x100
    enum : int { ModeNone = 0, ModeCompress = 1, ModeExtract = 2 };

    // Compression method (0 none, 1 MSZIP, 2 Quantum, 3 LZX), Quantum memory
    // or LZX window as a power of two, Quantum level.
    SCabinet(int method = 3, int memory = 21, int level = 0);
    ~SCabinet();
    SCabinet(const SCabinet&) = delete;
    SCabinet& operator=(const SCabinet&) = delete;

    // mode ModeCompress creates the cabinet at path, ModeExtract opens an
    // existing one. False when any SCabinet is open already.
    bool Open(const char16_t* path, int mode);
    // Ends the work; a cabinet opened for compression that was never
    // flushed is not written, and GetLastError then reports code 6.
    void Close();
    bool IsOpen() const;

    // Adds source under its file name, or under name when that is not empty,
    // and writes the cabinet.
    bool Compression(const char16_t* source, HWND window);
    bool Compression(const char16_t* source, const char16_t* name, HWND window);
    // Adds every source under its file name and writes the cabinet.
    bool Compression(const SArray<CStringW>& sources, HWND window);

    // The member names in cabinet order; nothing is extracted.
    bool GetFileNameList(SArray<CStringW>& names, HWND window);
    // Extracts the member (name compared without case) into a private
    // temporary folder and opens it for reading. The file stays this
    // object's: the next OpenFile or Close closes and deletes it.
    CFile* OpenFile(const char16_t* name, HWND window);
    // Extracts one member to target (into it when it is a folder).
    bool Decompression(const char16_t* name, const char16_t* target, HWND window);
    // Extracts the listed members into folder; the number extracted.
    ULONGLONG Decompression(const SArray<CStringW>& names, const char16_t* folder, HWND window);
    // Extracts every member into folder.
    bool Decompression(const char16_t* folder, HWND window);

    UINT GetLastError() const;
    // The text of GetLastError; after it, on a line of its own, the
    // system's text of the cause behind it where the system gave one (a
    // target or cabinet that could not be made: not found, a link loop, a
    // folder in the way, access denied, the disk full).
    CStringW GetErrorText() const;
    static CStringW GetErrorText(int mode, UINT code);

    WORD GetCompressionType() const { return m_type; }
    int GetMode() const { return m_mode; }

protected:
    bool CompressionFile(const char16_t* source, const char16_t* name);
    bool CompressionFlush();
    // Runs one pass of the current kind over the members.
    bool DecompressionBegin();
    void DeleteOpenFile();

private:
    struct Context;
    struct ErrorRecord {
        int oper = 0;     // the compression or extraction code
        int type = 0;     // the system error behind it
        BOOL error = 0;
    };

    bool IsOpenFor(int mode) const;
    bool RunMeasureAndExtract(int measurePass, int extractPass);
    void SetError(int code, uint32_t systemError = 0);
    void Progress(uint32_t bytes);

    int m_mode = ModeNone;
    ULONGLONG m_done = 0;
    ULONGLONG m_total = 0;
    HWND m_window = nullptr;
    std::unique_ptr<Context> m_context;
    WORD m_type = 0;
    std::unique_ptr<platform::cab::CabWriter> m_writer;
    std::unique_ptr<platform::cab::CabReader> m_reader;
    std::unique_ptr<ErrorRecord> m_error;
    CStringW m_path;
};
