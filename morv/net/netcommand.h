// SNetCommand: a small self-describing command record, a command name and
// an ordered list of groups, each group a list of named, typed values
// (text, bool, 32-bit integer, double). Keys are unique within a group and
// matched without regard to case; the type of an entry never changes.
//
// Binary form (archive, little-endian): the name as the archive's narrow
// string, int32 group count, then per group int32 entry count and per entry
// int32 key length, the key's bytes, one type byte (0 text, 1 bool,
// 2 integer, 3 double) and the value (text: int32 byte length and the
// code page 932 bytes; bool: one byte; integer: int32; double: 8 bytes;
// any other type: nothing).
//
// Text form, one line per group:
//   NAME;
//   {Key = "text", Flag = TRUE, Count = 3, Cost = 2.500000}
// Texts are quoted with \\ \" \n \t escapes (carriage returns are left
// out). A group without entries is written "{}" and read back as one.
// Dates are stored as text, written "yyyy-mm-dd hh:mm:ss"; the reader also
// takes the locale forms of older records.
#pragma once

#include <string>

#include "morv/containers.h"
#include "platform/core/archive.h"
#include "platform/core/cstring.h"
#include "platform/core/datetime.h"

class SNetCommandInfo {
public:
    enum : BYTE { TypeText = 0, TypeBool = 1, TypeInt = 2, TypeDouble = 3 };

    // One entry. Owns its key and, for text, its value.
    struct InfoData {
        char* key = nullptr;
        BYTE type = TypeText;
        union {
            char16_t* text;
            bool b;
            int i;
            double d;
        } value{};

        InfoData() = default;
        InfoData(const InfoData&) = delete;
        InfoData& operator=(const InfoData&) = delete;
        ~InfoData();
        InfoData* Clone() const;
        void SetKey(const char* text, size_t length);
        void SetText(const char16_t* text, size_t length);
    };

    SNetCommandInfo() = default;
    ~SNetCommandInfo();
    // Copies clone every entry.
    SNetCommandInfo(const SNetCommandInfo& o);
    SNetCommandInfo& operator=(const SNetCommandInfo& o);

    // False when the key exists with another type; otherwise sets or adds.
    bool SetCommandInfo(const char* key, int value);
    bool SetCommandInfo(const char* key, DWORD value);  // stored as an integer
    bool SetCommandInfo(const char* key, double value);
    bool SetCommandInfo(const char* key, const char16_t* value);
    bool SetCommandInfo(const char* key, bool value);
    bool SetCommandInfo(const char* key, const COleDateTime& value);  // stored as text

    // True and the value when an entry of that key has the matching type;
    // false otherwise, the value untouched. The date getter reads a text
    // entry; a text that is no date gives an invalid date and false.
    bool GetCommandInfo(const char* key, int& value) const;
    bool GetCommandInfo(const char* key, DWORD& value) const;
    bool GetCommandInfo(const char* key, double& value) const;
    bool GetCommandInfo(const char* key, CStringW& value) const;
    bool GetCommandInfo(const char* key, bool& value) const;
    bool GetCommandInfo(const char* key, COleDateTime& value) const;

    int GetSize() const { return static_cast<int>(m_infos.GetSize()); }
    const InfoData* GetAt(int index) const { return m_infos[index]; }

    // One group's binary form; loading replaces the entries.
    void Serialize(CArchive& ar);
    // The group's line: braces, entries, a line feed. True.
    bool WriteCommand(CStringW& text) const;
    // Groups are read by SNetCommand; true and nothing done.
    bool ReadCommand(const char16_t* text) { (void)text; return true; }

    void RemoveAll();

protected:
    // Case-insensitive search from the last entry.
    bool Find(const char* key, int& index) const;
    // Measures (null buffer) or writes the group's line; the length in characters.
    int WriteCommand(char16_t* buffer, int size) const;
    void AppendText(std::u16string& out) const;
    InfoData* Prepare(const char* key, BYTE type, bool& refused);

    friend class SNetCommand;

    SArray<InfoData*> m_infos;
};

class SNetCommand {
public:
    SNetCommand() = default;
    // As SetCommand; a refused name leaves the name empty.
    explicit SNetCommand(const char* name);
    ~SNetCommand();
    // Copies clone every group.
    SNetCommand(const SNetCommand& o);
    SNetCommand& operator=(const SNetCommand& o);

    // False (name unchanged) unless every character is a blank, an ASCII
    // letter, a digit or an underscore; the empty name is accepted.
    bool SetCommand(const char* name);
    const CStringA& GetCommand() const { return m_strCommand; }
    // The word at index of the name (tabs and line feeds count as blanks,
    // carriage returns are dropped); empty past the last word. A negative
    // index raises CInvalidArgException.
    CStringA GetCommand(int index) const;

    // Takes ownership and appends; true.
    bool AddCommandInfo(SNetCommandInfo* group);
    // The caller keeps 0 <= index < GetCommandInfoSize().
    SNetCommandInfo* GetCommandInfo(int index) const { return m_infos[index]; }
    int GetCommandInfoSize() const { return static_cast<int>(m_infos.GetSize()); }
    // Deletes that group; an index outside the list raises CInvalidArgException.
    void RemoveAt(int index);
    void RemoveAll();

    // Binary form; loading first removes all groups. A damaged record deletes
    // what was read and passes the archive's exception on.
    void Serialize(CArchive& ar);
    // Parses the text form; the groups read are appended to those present
    // (also those read before a failure). False for text that breaks the form.
    bool ReadCommand(const char16_t* text);
    // Writes the text form; true.
    bool WriteCommand(CStringW& text) const;

protected:
    // Measures (null buffer) or writes the text form; the length in characters.
    int WriteCommand(char16_t* buffer, int size) const;

private:
    std::u16string Text() const;

    CStringA m_strCommand;
    SArray<SNetCommandInfo*> m_infos;
};
