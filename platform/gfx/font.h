// Font faces of the original dialogs and drawings mapped to the Japanese
// faces installed here (IPA first, whose metrics are closest, then Noto CJK).
#pragma once

#include <QFont>
#include <QString>

namespace platform::gfx {

// Registers the face substitutions with Qt (idempotent). Programs call it at
// start-up; QFont("ＭＳ Ｐゴシック") then resolves to IPAPGothic or Noto Sans CJK JP.
void InstallFontSubstitutions();

// The family whose glyphs Qt actually uses for text in font (the first glyph
// run's font); empty when text has no glyphs.
QString RenderedFamily(const QFont& font, const QString& text);

// True for the Japanese-capable families we install (IPA*, Noto * CJK *).
bool IsJapaneseFamily(const QString& family);

}  // namespace platform::gfx
