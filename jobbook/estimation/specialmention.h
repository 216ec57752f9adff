// Notes of the estimation reports: a free text or a picture that the user
// places on a statement page. A note knows its rectangle on the page (all
// four coordinates 0: placed automatically, centred in the page width), how
// to draw itself, its natural size, how to make itself from a file or the
// clipboard, how to copy itself and how to store itself. SSpecialMentions is
// a report's list of notes; it owns them.
#pragma once

#include <vector>

#include <QImage>

#include "morv/containers.h"
#include "platform/core/afx.h"

class SSpecialMention : public CObject {
    DECLARE_SERIAL(SSpecialMention)

public:
    // Passed to Serialize; every caller passes 0 and no note reads it.
    enum Version : int { kVersion0 = 0 };

    // The width an automatically placed note is centred in, and the limit
    // that no note's right edge may reach.
    static constexpr LONG kPageWidth = 13000;
    static constexpr LONG kRightLimit = 13600;

    SSpecialMention() = default;
    explicit SSpecialMention(const CRect& position) : m_Position(position) {}
    explicit SSpecialMention(const SSpecialMention* source) : m_Position(source->m_Position) {}
    SSpecialMention& operator=(const SSpecialMention& o) {
        m_Position = o.m_Position;
        return *this;
    }
    ~SSpecialMention() override = default;

    // Notes are equal only to themselves.
    bool operator==(const SSpecialMention& o) const { return this == &o; }
    bool operator!=(const SSpecialMention& o) const { return this != &o; }

    bool IsAutoPosition() const;
    void SetAutoPosition() { m_Position = CRect(); }

    virtual void Serialize(CArchive& ar, Version version);
    using CObject::Serialize;
    virtual bool CreateFromFile(const char16_t* path);
    virtual bool CreateFromClipboard(HANDLE handle, UINT format);
    virtual void Copy(const SSpecialMention* source);
    virtual void Draw(HDC hdc, CRect rect) const;
    // The stored rectangle, or for the automatic position the default size
    // centred in the page width (scaled down to it when wider).
    virtual CRect GetPosition() const;
    virtual CSize GetDefaultSize() const;
    // Accepts a rectangle that is not empty, whose top and left are not
    // negative and whose right edge stays below 13600; false and nothing
    // changed otherwise.
    virtual bool SetPosition(CRect rect);

    // A new note from a file: ".txt" makes a text note, ".bmp", ".png",
    // ".jpg", ".jpeg" and ".gif" a picture note. Null for any other
    // extension or when the file cannot be read. The caller owns the note.
    static SSpecialMention* ImportFromFile(const char16_t* path);
    // A new note from the clipboard: a text note when it holds text, else a
    // picture note when it holds a bitmap; null when it holds neither or
    // cannot be opened.
    static SSpecialMention* ImportFromClipboard(HWND owner);

protected:
    CRect m_Position;
};

class SSpecialMentionText : public SSpecialMention {
    DECLARE_SERIAL(SSpecialMentionText)

public:
    explicit SSpecialMentionText(const char16_t* text = nullptr) : m_strText(text ? text : u"") {}
    SSpecialMentionText(const CRect& position, const char16_t* text)
        : SSpecialMention(position), m_strText(text ? text : u"") {}
    explicit SSpecialMentionText(const SSpecialMentionText* source)
        : SSpecialMention(source), m_strText(source->m_strText) {}
    SSpecialMentionText& operator=(const SSpecialMentionText& o) {
        SSpecialMention::operator=(o);
        m_strText = o.m_strText;
        return *this;
    }
    ~SSpecialMentionText() override = default;

    const CStringW& GetText() const { return m_strText; }
    void SetText(const CStringW& text) { m_strText = text; }

    void Serialize(CArchive& ar, Version version) override;
    using CObject::Serialize;
    // The file's lines joined without their line ends.
    bool CreateFromFile(const char16_t* path) override;
    // Format 1 (narrow text) or 13 (wide text) in a global memory block.
    bool CreateFromClipboard(HANDLE handle, UINT format) override;
    void Copy(const SSpecialMention* source) override;
    // Word-broken, tabs every four average characters.
    void Draw(HDC hdc, CRect rect) const override;
    // The text measured in the notes' font on the display, each line at its
    // full length.
    CSize GetDefaultSize() const override;

private:
    CStringW m_strText;
};

class SSpecialMentionImage : public SSpecialMention {
    DECLARE_SERIAL(SSpecialMentionImage)

public:
    // How the picture is stored.
    enum Kind : int { kBmp = 0, kPng = 1, kJpeg = 2, kGif = 3 };

    explicit SSpecialMentionImage(const char16_t* path = nullptr);
    SSpecialMentionImage(const CRect& position, const char16_t* path);
    // Position, kind and an exact copy of the picture.
    explicit SSpecialMentionImage(const SSpecialMentionImage* source);
    SSpecialMentionImage& operator=(const SSpecialMentionImage& o) {
        SSpecialMention::operator=(o);
        m_nKind = o.m_nKind;
        m_Image = o.m_Image.copy();
        return *this;
    }
    ~SSpecialMentionImage() override = default;

    int GetKind() const { return m_nKind; }
    void SetKind(int kind) { m_nKind = kind; }
    const QImage& GetImage() const { return m_Image; }
    void SetImage(const QImage& image) { m_Image = image; }
    bool HasPicture() const { return !m_Image.isNull(); }
    int GetWidth() const { return m_Image.width(); }
    int GetHeight() const { return m_Image.height(); }
    int GetBitCount() const { return m_Image.isNull() ? 0 : m_Image.depth(); }

    void Serialize(CArchive& ar, Version version) override;
    using CObject::Serialize;
    // The kind from the extension, then the file decoded.
    bool CreateFromFile(const char16_t* path) override;
    // Format 2 (a bitmap) or 8 (a device-independent bitmap in a global
    // memory block); the note's kind becomes PNG.
    bool CreateFromClipboard(HANDLE handle, UINT format) override;
    // Position and kind; the picture goes through its stored encoding.
    void Copy(const SSpecialMention* source) override;
    // The whole picture stretched into the rectangle.
    void Draw(HDC hdc, CRect rect) const override;
    // Ten units per pixel.
    CSize GetDefaultSize() const override;
    // The rectangle is first given the picture's proportions: the edge
    // that did not move stays, the relatively too small side grows.
    bool SetPosition(CRect rect) override;

    // The stored kind of a file extension (".png" ...); -1 for others.
    static int KindOfPath(const char16_t* path);
    // The picture as a complete file of the kind (PNG for kinds outside
    // the four); empty for no picture or a failure.
    static std::vector<BYTE> Encode(const QImage& image, int kind);
    // A picture from the bytes of an image file of any of the four kinds;
    // null when they do not decode.
    static QImage Decode(const BYTE* bytes, size_t size);

private:
    QImage m_Image;
    int m_nKind = kBmp;
};

// The notes of one report page list; deletes its notes when they are
// removed, replaced or when the list goes.
class SSpecialMentions : public SPArray<SSpecialMention> {
public:
    SSpecialMentions() = default;
    // Each note copied into a new note of its class.
    SSpecialMentions(const SSpecialMentions& o);
    SSpecialMentions& operator=(const SSpecialMentions& o);
    ~SSpecialMentions() override;

    void RemoveAll();
    void RemoveAt(INT_PTR index);
    // Puts the note in the slot, deleting the one it replaces.
    void SetAt(INT_PTR index, SSpecialMention* note);

    // Count, then per note its class tag, the note registered in the
    // archive's object map and its record.
    void Serialize(CArchive& ar, SSpecialMention::Version version);
    using SPArray<SSpecialMention>::Serialize;

private:
    void CopyFrom(const SSpecialMentions& o);
};

namespace estimation {

// The note texts of the reports' older layout: a count, then that many
// narrow texts. The first text becomes a text note of the first list, the
// second one of the second list (when there is one); empty texts make no
// note and further texts are dropped.
void LoadOldNoteTexts(CArchive& ar, SSpecialMentions& first, SSpecialMentions* second);

}  // namespace estimation
