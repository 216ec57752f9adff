#include "morv/kana.h"

#include "platform/core/cp932.h"

namespace {

// The tables are written once in UTF-16; the narrow ones are the same
// characters in code page 932 (every character here converts both ways).
constexpr std::u16string_view kLatinFull = u"ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
constexpr std::u16string_view kLatinHalf = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::u16string_view kDigitFull = u"０１２３４５６７８９";
constexpr std::u16string_view kDigitHalf = u"0123456789";
// U+3000 ＋ － ＊ ／ ， ． ・ ‘ ； ： ！ ” ＃ ＄ ％ ＆ ’ （ ） ｛ ｝ ［ ］ ＝ ＾ ～ ｜ ￥ 「 」 ＜ ＞ ？ ＿ ＠
constexpr std::u16string_view kSymbolFull =
    u"\u3000\uFF0B\uFF0D\uFF0A\uFF0F\uFF0C\uFF0E\u30FB\u2018\uFF1B\uFF1A\uFF01\u201D\uFF03\uFF04\uFF05\uFF06\u2019"
    u"\uFF08\uFF09\uFF5B\uFF5D\uFF3B\uFF3D\uFF1D\uFF3E\uFF5E\uFF5C\uFFE5\u300C\u300D\uFF1C\uFF1E\uFF1F\uFF3F\uFF20";
constexpr std::u16string_view kSymbolHalf = u" +-*/,.\uFF65`;:!\"#$%&'(){}[]=^~|\\\uFF62\uFF63<>?_@";
constexpr std::u16string_view kKanaFull =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンァィゥェォャュョッー゛゜、。";
constexpr std::u16string_view kKanaHalf =
    u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｬｭｮｯｰﾞﾟ､｡";
constexpr std::u16string_view kVoicedFull = u"ガギグゲゴザジズゼゾダヂヅデドバビブベボパピプペポヴ";
// Each full-width voiced katakana is a base character and its mark.
constexpr std::u16string_view kVoicedHalf = u"ｶﾞｷﾞｸﾞｹﾞｺﾞｻﾞｼﾞｽﾞｾﾞｿﾞﾀﾞﾁﾞﾂﾞﾃﾞﾄﾞﾊﾞﾋﾞﾌﾞﾍﾞﾎﾞﾊﾟﾋﾟﾌﾟﾍﾟﾎﾟｳﾞ";
constexpr std::u16string_view kHiragana =
    u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゐゆゑよらりるれろわをんがぎぐげござじずぜぞ"
    u"だぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょヴー゛゜";
constexpr std::u16string_view kKatakana =
    u"アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤヰユヱヨラリルレロワヲンガギグゲゴザジズゼゾ"
    u"ダヂヅデドバビブベボパピプペポァィゥェォッャュョヴー゛゜";

static_assert(kLatinFull.size() == 52 && kLatinHalf.size() == 52);
static_assert(kDigitFull.size() == 10 && kDigitHalf.size() == 10);
static_assert(kSymbolFull.size() == 36 && kSymbolHalf.size() == 36);
static_assert(kKanaFull.size() == 60 && kKanaHalf.size() == 60);
static_assert(kVoicedFull.size() == 26 && kVoicedHalf.size() == 52);
static_assert(kHiragana.size() == 86 && kKatakana.size() == 86);

// One set of tables in one encoding: wide code units, or narrow character
// codes (see MbcsToCharCodes).
struct Tables {
    // Indexed by class bit 0..3: one-character forms.
    std::u16string full[4];
    std::u16string half[4];
    std::u16string voicedFull, voicedHalf;  // the katakana class's two-character forms
    std::u16string hiragana, katakana;
};

const Tables& WideTables() {
    static const Tables t{
        {std::u16string(kLatinFull), std::u16string(kDigitFull), std::u16string(kSymbolFull), std::u16string(kKanaFull)},
        {std::u16string(kLatinHalf), std::u16string(kDigitHalf), std::u16string(kSymbolHalf), std::u16string(kKanaHalf)},
        std::u16string(kVoicedFull),
        std::u16string(kVoicedHalf),
        std::u16string(kHiragana),
        std::u16string(kKatakana)};
    return t;
}

std::u16string NarrowCodes(const std::u16string& wide) {
    std::u16string codes;
    for (char16_t c : wide) codes += static_cast<char16_t>(cp932::EncodeChar(c));
    return codes;
}

const Tables& NarrowTables() {
    static const Tables t = [] {
        const Tables& w = WideTables();
        Tables n;
        for (int i = 0; i < 4; ++i) {
            n.full[i] = NarrowCodes(w.full[i]);
            n.half[i] = NarrowCodes(w.half[i]);
        }
        n.voicedFull = NarrowCodes(w.voicedFull);
        n.voicedHalf = NarrowCodes(w.voicedHalf);
        n.hiragana = NarrowCodes(w.hiragana);
        n.katakana = NarrowCodes(w.katakana);
        return n;
    }();
    return t;
}

constexpr int kKatakanaBit = 3;
constexpr char16_t kLastSingleByte = 0xFF;

// Replaces each character found in `from` by the one at its place in `to`.
void MapChars(std::u16string& text, const std::u16string& from, const std::u16string& to) {
    for (char16_t& c : text) {
        size_t pos = from.find(c);
        if (pos != std::u16string::npos) c = to[pos];
    }
}

bool AllIn(std::u16string_view text, const std::u16string& set) {
    for (char16_t c : text) {
        if (set.find(c) == std::u16string::npos) return false;
    }
    return true;
}

// Full width to half width. Narrow: only double-byte characters are looked up.
int ToSingle(std::u16string& text, DWORD classes, const Tables& t, bool narrow) {
    std::u16string out;
    out.reserve(text.size() * 2);
    int count = 0;
    for (char16_t c : text) {
        bool done = false;
        if (!narrow || c > kLastSingleByte) {
            for (int bit = 0; bit < 4 && !done; ++bit) {
                if (!(classes & (1u << bit))) continue;
                size_t pos;
                if (bit == kKatakanaBit && (pos = t.voicedFull.find(c)) != std::u16string::npos) {
                    out.append(t.voicedHalf, pos * 2, 2);
                    done = true;
                } else if ((pos = t.full[bit].find(c)) != std::u16string::npos) {
                    out += t.half[bit][pos];
                    done = true;
                }
            }
        }
        if (done) {
            ++count;
        } else if (!(narrow && c > kLastSingleByte && (classes & WIDTH_DROP_DOUBLE_BYTE))) {
            out += c;
        }
    }
    text.swap(out);
    return count;
}

// Index of the voiced pair at text[i], text[i + 1], or npos.
size_t FindVoicedPair(const std::u16string& text, size_t i, const std::u16string& pairs) {
    if (i + 1 >= text.size()) return std::u16string::npos;
    for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
        if (pairs[k] == text[i] && pairs[k + 1] == text[i + 1]) return k / 2;
    }
    return std::u16string::npos;
}

// Half width to full width. Narrow: double-byte characters are copied.
int ToMulti(std::u16string& text, DWORD classes, const Tables& t, bool narrow) {
    std::u16string out;
    out.reserve(text.size());
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        char16_t c = text[i];
        size_t used = 0;
        if (!narrow || c <= kLastSingleByte) {
            for (int bit = 0; bit < 4 && !used; ++bit) {
                if (!(classes & (1u << bit))) continue;
                size_t pos;
                if (bit == kKatakanaBit && (pos = FindVoicedPair(text, i, t.voicedHalf)) != std::u16string::npos) {
                    out += t.voicedFull[pos];
                    used = 2;
                } else if ((pos = t.half[bit].find(c)) != std::u16string::npos) {
                    out += t.full[bit][pos];
                    used = 1;
                }
            }
        }
        if (used) {
            ++count;
            i += used;
        } else {
            out += c;
            ++i;
        }
    }
    text.swap(out);
    return count;
}

// Runs `op` on the text as wide units or narrow character codes and stores
// the result back.
template <typename Op>
auto OnWide(CStringW& text, Op op) {
    std::u16string units(text.View());
    auto r = op(units, WideTables(), false);
    text = CStringW(std::u16string_view(units));
    return r;
}

template <typename Op>
auto OnNarrow(CStringA& text, Op op) {
    std::u16string codes = MbcsToCharCodes(text.View());
    auto r = op(codes, NarrowTables(), true);
    text = CharCodesToMbcs(codes);
    return r;
}

auto HiraToKata = [](std::u16string& s, const Tables& t, bool) {
    MapChars(s, t.hiragana, t.katakana);
    return 0;
};
auto KataToHira = [](std::u16string& s, const Tables& t, bool) {
    MapChars(s, t.katakana, t.hiragana);
    return 0;
};

}  // namespace

// ---- multibyte character codes ---------------------------------------------

std::u16string MbcsToCharCodes(std::string_view text) {
    std::u16string codes;
    codes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned c = static_cast<unsigned char>(text[i]);
        if (_ismbblead(c) && i + 1 < text.size() && _ismbbtrail(static_cast<unsigned char>(text[i + 1]))) {
            c = c << 8 | static_cast<unsigned char>(text[++i]);
        }
        codes += static_cast<char16_t>(c);
    }
    return codes;
}

CStringA CharCodesToMbcs(std::u16string_view codes) {
    std::string bytes;
    bytes.reserve(codes.size() * 2);
    for (char16_t c : codes) {
        if (c > kLastSingleByte) bytes += static_cast<char>(c >> 8);
        bytes += static_cast<char>(c & 0xFF);
    }
    return CStringA(std::string_view(bytes));
}

// ---- kana ---------------------------------------------------------------------

void HiraganaToKatakana(CStringA& text) { OnNarrow(text, HiraToKata); }
void HiraganaToKatakana(CStringW& text) { OnWide(text, HiraToKata); }
void KatakanaToHiragana(CStringA& text) { OnNarrow(text, KataToHira); }
void KatakanaToHiragana(CStringW& text) { OnWide(text, KataToHira); }

bool IsOnlyHiraganaUsedA(const char* text) {
    return !text || AllIn(MbcsToCharCodes(text), NarrowTables().hiragana);
}
bool IsOnlyHiraganaUsedW(const char16_t* text) {
    return !text || AllIn(text, WideTables().hiragana);
}
bool IsOnlyKatakanaUsedA(const char* text) {
    return !text || AllIn(MbcsToCharCodes(text), NarrowTables().katakana);
}
bool IsOnlyKatakanaUsedW(const char16_t* text) {
    return !text || AllIn(text, WideTables().katakana);
}

// ---- widths ---------------------------------------------------------------------

int MultiToSingle(CStringW& text, DWORD classes) {
    return OnWide(text, [classes](std::u16string& s, const Tables& t, bool narrow) {
        return ToSingle(s, classes & WIDTH_ALL, t, narrow);
    });
}
int MultiToSingle(CStringA& text, DWORD classes) {
    return OnNarrow(text, [classes](std::u16string& s, const Tables& t, bool narrow) {
        return ToSingle(s, classes, t, narrow);
    });
}
int SingleToMulti(CStringW& text, DWORD classes) {
    return OnWide(text, [classes](std::u16string& s, const Tables& t, bool narrow) {
        return ToMulti(s, classes, t, narrow);
    });
}
int SingleToMulti(CStringA& text, DWORD classes) {
    return OnNarrow(text, [classes](std::u16string& s, const Tables& t, bool narrow) {
        return ToMulti(s, classes, t, narrow);
    });
}
