#include "staffdesk/company/legalform.h"

#include "morv/kana.h"

namespace staffdesk {

const LegalForm kLegalForms[kLegalFormCount] = {
    {u"株式会社", u"(株)", {u"(株)", u"(カ)", u"㈱"}},
    {u"有限会社", u"(有)", {u"(有)", u"(ユ)", u"㈲"}},
    {u"社団法人", u"(社)", {u"(社)", u"(シヤ)", nullptr}},
    {u"財団法人", u"(財)", {u"(財)", u"(ザイ)", nullptr}},
    {u"合資会社", u"(資)", {u"(資)", u"(シ)", nullptr}},
    {u"合名会社", u"(名)", {u"(名)", u"(メ)", nullptr}},
    {u"合同会社", u"(同)", {u"(同)", u"(ド)", nullptr}},
    {u"弁護士法人", u"(弁)", {u"(弁)", u"(ベン)", nullptr}},
    {u"学校法人", u"(学)", {u"(学)", u"(ガク)", nullptr}},
    {u"医療法人", u"(医)", {u"(医)", u"(イ)", nullptr}},
    {u"共同企業体", u"(JV)", {nullptr, nullptr, nullptr}},
};

CStringW ReplaceLegalForms(const CStringW& name, bool brief) {
    CStringW result = name;
    for (const LegalForm& f : kLegalForms) {
        const CStringW full = f.full;
        const char16_t* to = brief ? f.brief : u"";
        result.Replace((full + u" ").GetString(), to);
        result.Replace((u" " + full).GetString(), to);
        result.Replace(full.GetString(), to);
    }
    return result;
}

namespace {

const char16_t* FindLegalForm(const CStringW& name, bool wantBrief, bool atEnd) {
    auto matches = [&](const char16_t* form) {
        const int n = CStringW(form).GetLength();
        return (atEnd ? name.Right(n) : name.Left(n)) == form;
    };
    for (const LegalForm& f : kLegalForms)
        if (matches(f.full) || matches(f.brief)) return wantBrief ? f.brief : f.full;
    return nullptr;
}

}  // namespace

const char16_t* FindLegalPrefix(const CStringW& name, bool wantBrief) { return FindLegalForm(name, wantBrief, false); }
const char16_t* FindLegalSuffix(const CStringW& name, bool wantBrief) { return FindLegalForm(name, wantBrief, true); }

bool CorrectCompanyName(CStringW& name) {
    MultiToSingle(name, WIDTH_LATIN | WIDTH_DIGIT | WIDTH_SYMBOL);
    SingleToMulti(name, WIDTH_KATAKANA);
    while (name.Replace(u"  ", u" ") > 0) {
    }
    for (int i = 0; i < 10; ++i)
        for (const char16_t* a : kLegalForms[i].abbreviations)
            if (a != nullptr) name.Replace(a, kLegalForms[i].full);
    for (const LegalForm& f : kLegalForms) {
        const int at = name.Find(f.full);
        if (at < 0) continue;
        const int end = at + CStringW(f.full).GetLength();
        if (at > 0 && name[at - 1] != u' ') name.Insert(at, u' ');
        else if (at == 0 && (end >= name.GetLength() || name[end] != u' ')) name.Insert(end, u' ');
    }
    CStringW word = name;
    for (const LegalForm& f : kLegalForms) word.Replace(f.full, u"");
    word.Trim(u' ');
    return word.Find(u' ') < 0;
}

}  // namespace staffdesk
