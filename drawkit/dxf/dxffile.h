// The DXF text file: reads lines through its own buffer and turns them into
// group codes and typed values, writes group code and value pairs, and
// carries the output version, the write options, the names of the section
// and object being read (for error reports), collected messages and the
// window that receives progress messages. SDxfException is what every reader
// raises when the file does not have the expected form.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/collections.h"
#include "platform/core/cstring.h"
#include "platform/core/exceptions.h"
#include "platform/core/stdiofile.h"
#include "platform/core/types.h"

class SDxfColor;
class SDxfObject;

// Versions written and read.
enum : int {
    DXF_VERSION_JWCAD = 0,     // Jw_cad-compatible flavour (no $ACADVER)
    DXF_VERSION_UNKNOWN = 255, // a version text this system does not know
    DXF_VERSION_R12 = 256,     // AC1009 (also read for AC1006)
    DXF_VERSION_R13 = 257,     // AC1012
    DXF_VERSION_R14 = 258,     // AC1014
    DXF_VERSION_2000 = 259,    // AC1015 (read only)
    DXF_VERSION_2004 = 260,    // AC1018 (read only)
    DXF_VERSION_2007 = 261,    // AC1021 (read only)
    DXF_VERSION_2010 = 262,    // AC1024 (read only)
    DXF_VERSION_2013 = 263,    // AC1027 (read only)
    DXF_VERSION_2018 = 264,    // AC1032 (read only)
};

// The $ACADVER text of a version ("AC1009" ... "AC1032"); null for the
// Jw_cad flavour and unknown versions.
const char16_t* DxfVersionName(int version);
// The version of a $ACADVER text; DXF_VERSION_UNKNOWN for a text not known.
int DxfVersionOf(const CString& name);

// Progress messages sent to the progress window.
enum : UINT {
    DXF_PROGRESS_READ = 0x8000,   // wParam position, lParam length
    DXF_PROGRESS_WRITE = 0x8001,  // wParam objects written, lParam objects to write
    DXF_PROGRESS_HATCH = 0x8002,  // wParam hatches converted, lParam their number
};

class SDxfException : public CException {
public:
    SDxfException(const char16_t* message, const char16_t* section, const char16_t* object, int line);

    const CString& GetError() const { return m_message; }
    const CString& GetSection() const { return m_section; }
    const CString& GetObjectW() const { return m_object; }
    int GetLine() const { return m_line; }

    // The report text: the message, then section, object and line.
    void GetErrorMessage(CString& text) const;
    // The same text into a buffer, cut to its size; always true.
    bool GetErrorMessage(char16_t* buffer, UINT maxChars, UINT* helpContext = nullptr) const override;
    CStringW GetMessageText() const override;

private:
    CString m_message;
    CString m_section;
    CString m_object;
    int m_line;
};

class SDxfFile : public CStdioFile {
    DECLARE_DYNAMIC(SDxfFile)
public:
    // Option flags.
    enum : DWORD {
        kShowInterface = 0x1,
        kWritePoint = 0x2,
        kWriteWhiteHatching = 0x4,
        kWriteNullText = 0x8,
        kMacFormat = 0x10000,
    };

    explicit SDxfFile(int version = DXF_VERSION_R14, unsigned bufferSize = 4096);
    ~SDxfFile() override;

    bool Open(const char16_t* fileName, UINT openFlags, CFileException* error = nullptr) override;
    void Close() override;
    ULONGLONG GetLength() const override;
    // The byte offset of the next line to be read.
    ULONGLONG GetPosition() const override;

    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    bool IsAutoCad() const { return m_version >= DXF_VERSION_R12; }
    bool IsJwCad() const { return m_version == DXF_VERSION_JWCAD; }

    int GetDefaultDecimal() const { return m_decimals; }
    void SetDefaultDecimal(int decimals);

    bool IsShowInterface() const { return (m_flags & kShowInterface) != 0; }
    void SetShowInterface(bool on) { SetFlag(kShowInterface, on); }
    bool IsWritePoint() const { return (m_flags & kWritePoint) != 0; }
    void SetWritePoint(bool on) { SetFlag(kWritePoint, on); }
    bool IsWriteWhiteHatching() const { return (m_flags & kWriteWhiteHatching) != 0; }
    void SetWriteWhiteHatching(bool on) { SetFlag(kWriteWhiteHatching, on); }
    bool IsWriteNullText() const { return (m_flags & kWriteNullText) != 0; }
    void SetWriteNullText(bool on) { SetFlag(kWriteNullText, on); }
    bool IsMacFormat() const { return (m_flags & kMacFormat) != 0; }
    void SetMacFormat(bool on) { SetFlag(kMacFormat, on); }

    // A handle that is neither null nor a window is ignored.
    void SetMessageWnd(HWND wnd);
    HWND GetMessageWnd() const { return m_wnd; }

    int GetLine() const { return m_line; }

    // How the texts read from now on are decoded, from the version text of
    // the file ($ACADVER): AC1021 and later are UTF-8 (bytes that are not
    // become U+FFFD); older versions, and a file that names none, are code
    // page 932, AC1015 to AC1018 with their \U+XXXX escapes decoded. A file
    // that starts with a UTF-8 byte order mark stays UTF-8.
    void SetTextVersion(const CString& versionName);
    bool IsUtf8() const { return m_utf8; }

    // Typed reads of one line each; they raise SDxfException on a bad line
    // or at the end of the file. ReadCode passes over comments (group 999
    // and its text) wherever it is called.
    unsigned ReadCode();
    int ReadInt();
    double ReadFloat();
    unsigned ReadHex();
    CString ReadString();
    // The value of a text group as written: only the line end is taken off,
    // blanks at either end stay (ReadString trims them).
    CString ReadText();
    // The value line as bytes, only the line end taken off; Decode turns
    // such bytes into text as ReadString does at the time (trimmed).
    std::string ReadBytes();
    CString Decode(const std::string& bytes) const;

    using CStdioFile::WriteString;
    // Pair writers; each adds 2 to the line number (the handle writers
    // write only from version 257 on).
    void WriteInt(int code, int value);
    void WriteChar(int code, char value);
    void WriteHex(int code, unsigned value);
    void WriteFloat(int code, double value);
    void WriteFloat(int code, double value, int decimals);
    // A text is written whole, a NUL inside too (see ValueBytes); a name
    // (symbolName) as WrittenText gives it.
    void WriteString(int code, const CString& text, bool symbolName = true);
    void WriteString(int code, const char16_t* text, bool symbolName = true);
    void WriteHandle(int code, unsigned handle);
    void WriteHandle(const SDxfObject* object, int index);
    void WriteComment(const char16_t* text);

    SDxfFile& operator<<(const SDxfColor& color);
    SDxfFile& operator>>(SDxfColor& color);
    SDxfFile& operator<<(SDxfObject*& object);

    // Progress: see the .cpp. False when the progress window is gone.
    bool SendProgMsg(UINT message, int wParam, int lParam) const;
    // The reading progress (message 0x8000, the position and file_size).
    bool SendReadProgress() const;

    // Raises SDxfException with the file's current section, object and line.
    [[noreturn]] void ThrowError(const char16_t* message) const;
    // Appends a text to the message list.
    void AddMessage(const CString& text) { m_messages.Add(text); }

    // The symbol-name form of a text (see WriteString).
    static CString ToSymbolName(const CString& text);
    // A text as a value line of `version` holds it, read back as text of
    // code page 932 (see ValueBytes); with symbolName in its symbol-name form,
    // a line end or a NUL first written as its \U+XXXX (so _U-XXXX).
    static CString WrittenText(const CString& text, int version, bool symbolName = true);
    // A number as WriteFloat writes it.
    static std::string FormatFloat(double value, int decimals);

    // Public state read and set by the readers.
    CString m_section;
    CString m_object;
    CStringArray m_messages;

    // Progress of the current read or write, shared by all files.
    static uint64_t file_pos;
    static uint64_t file_size;

protected:
    // One raw line; 1 when read, 0 at the end of the file.
    BOOL ReadString(CString& line) override;
    // The text as bytes of the code page (Mac format: LF -> CR), without a
    // group code and without counting lines.
    void WriteString(const CString& text);

private:
    void SetFlag(DWORD flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }
    // One line as bytes into m_line_bytes; false at the end of the file.
    bool ReadRawLine();
    bool Refill();
    // Reads one line for a numeric read: the trimmed text, as ASCII or UTF-8.
    const char* ReadNumberLine();
    // The next line as bytes into m_bytes, counted; raises at the end of the file.
    void ReadLineOrThrow();
    // Wide text of bytes beyond ASCII in the file's coding.
    CString DecodeWide(const char* bytes, int length) const;
    void DecodeInto(const std::string& bytes, CString& text) const;
    void WritePair(int code, const std::string& value);
    void WriteRaw(std::string& bytes);
    // The bytes of a text in code page 932 for `version`. The versions that
    // name their code page write a character it does not hold as \U+XXXX
    // (each half of a surrogate pair so), which their readers decode; the
    // Jw_cad flavour, whose readers decode no such codes, takes the nearest
    // character the code page has, or '?'.
    static std::string TextBytes(const CString& text, int version);
    // The bytes of a value line: TextBytes of the text with a line feed, a
    // carriage return and a NUL, which would end the line or cut the text,
    // as \U+XXXX in every version (the readers keep escapes of control
    // characters as written).
    static std::string ValueBytes(const CString& text, int version);

    int m_decimals = 5;
    int m_version;
    int m_line = 0;
    bool m_utf8 = false;            // texts are UTF-8
    bool m_bom = false;             // the file started with a UTF-8 byte order mark
    bool m_unicodeEscapes = false;  // \U+XXXX in texts stands for a character
    HWND m_wnd = nullptr;
    DWORD m_flags = kShowInterface;
    unsigned char* m_buffer = nullptr;
    uint32_t m_read = 0;
    uint32_t m_end = 0;
    uint32_t m_size = 0;
    std::string m_bytes;  // the line being assembled
    std::string m_out;    // scratch for a pair being written
    std::string m_number; // the trimmed text of a numeric read

    static uint32_t s_progress;
};
