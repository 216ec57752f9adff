// The .kiv document: a header string ("Kivsuite" for a document, "Backup"
// for a backup) in the archive's string form, then the project's object
// record. Saving goes through a temporary file in the same folder that is
// flushed to disk and renamed over the old document, so that a failed save
// leaves the old document as it was.
#pragma once

#include <memory>
#include <vector>

#include "jobbook/project/projectdata.h"
#include "platform/core/afx.h"

namespace kivfile {

inline constexpr char16_t kDocumentHeader[] = u"Kivsuite";
inline constexpr char16_t kBackupHeader[] = u"Backup";

enum class Kind { Document, Backup };

// The header and the whole project (Backup: the backup record of the IDs
// given, all buildings when ids is null).
void Store(CArchive& ar, SProjectData& project, Kind kind = Kind::Document, const DWORD* ids = nullptr,
           int count = 0);
// Reads the header; any other header raises the archive's badClass.
Kind ReadHeader(CArchive& ar);
// Reads the project record that follows the header. A document is that
// record and nothing after it: a null reference, or bytes left over once the
// record is read (a damaged count or length sent the reading astray, which
// may leave parts that the record holds unread), raise the archive's
// badIndex. The project is the caller's.
std::unique_ptr<SProjectData> ReadProject(CArchive& ar);
// Reads the header and the project (the backing-up flag set while a backup
// is read). The project is the caller's.
std::unique_ptr<SProjectData> Load(CArchive& ar, Kind* kind = nullptr);

// What a save hands its caller, for the program to show the user: the
// buildings saved that left anything out of the bytes (the list itself, as
// SProjectData::GetLeftOutOnStore), and every text the document holds
// otherwise than memory does (SProjectData::GetTextsChangedOnStore).
struct Saved : std::vector<SProjectData::LeftOut> {
    std::vector<SProjectData::ChangedText> texts;
};

// Saves to path through a temporary file beside it (platform::os::
// ReplacementFile: a link is written through, a replaced file keeps its
// owner, group, permissions and extended attributes, or is written in place
// behind a copy of its old contents where the user may not give a new file
// all of that; only a file the user may write is replaced). Failures raise
// the file's or the archive's exception, naming the document, with the
// cause the system gave (a folder that does not exist, a link loop, a
// folder in the way, access denied, a read-only file system, the disk
// full); the old file then stays unchanged and no temporary file is left
// behind (where old contents written in place could not be put back, the
// message names the copy that holds them). Saving removes the temporaries
// that saves which never ended (a killed program) left in the document's
// folder; opening removes nothing. A save changes nothing in the project and
// never refuses it for one element or one text: what the store could not
// write it left out of the bytes only, what the document keeps otherwise it
// wrote so, and it returns both.
Saved SaveFile(const CStringW& path, SProjectData& project, Kind kind = Kind::Document, const DWORD* ids = nullptr,
               int count = 0);
// What reading merged (twins of one element) the project tells afterwards:
// SProjectData::GetMergedOnOpen. A document that cannot be read raises the
// file's or the archive's exception, which names (TellLeftCopies) the copies
// of its old contents that saves in place which never ended left beside it.
std::unique_ptr<SProjectData> OpenFile(const CStringW& path, Kind* kind = nullptr);

// Where copies of the document's old contents stand that saves written in
// place which never ended (a killed program) left beside it: lines to put
// after a failure to open it (empty when there are none).
CStringW LeftCopiesNote(const CStringW& path);
// The same added to an exception of a failed open, after the file's name.
void TellLeftCopies(CException& e, const CStringW& path);

}  // namespace kivfile
