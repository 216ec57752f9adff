#include "jobbook/project/uselist.h"

#include <cwchar>

namespace {

struct UseRow {
    const char16_t* id;
    const char16_t* parent;
    const char16_t* name;
};

// ID, parent ID and name of every use in table order; an empty ID ends it.
const UseRow kUseRows[] = {
    {u"0", u"-1", u"全体"},
    {u"1", u"0", u"住宅"},
    {u"2", u"1", u"共同住宅"},
    {u"3", u"2", u"マンション"},
    {u"4", u"2", u"店舗付マンション"},
    {u"5", u"2", u"駐車場付マンション"},
    {u"6", u"2", u"テラスハウス"},
    {u"7", u"2", u"社宅"},
    {u"8", u"2", u"寮"},
    {u"9", u"1", u"個人住宅"},
    {u"10", u"9", u"一般住宅"},
    {u"11", u"9", u"店舗付住宅"},
    {u"12", u"0", u"公共施設"},
    {u"13", u"12", u"教育施設"},
    {u"14", u"13", u"幼稚園･保育園"},
    {u"15", u"13", u"小学校"},
    {u"16", u"13", u"中学校"},
    {u"17", u"13", u"高等学校"},
    {u"114", u"13", u"大学･短大"},
    {u"18", u"13", u"専門学校"},
    {u"19", u"12", u"福祉施設"},
    {u"20", u"19", u"身体障害者施設"},
    {u"21", u"19", u"機能回復センター等"},
    {u"22", u"19", u"老人福祉施設"},
    {u"23", u"12", u"土木施設"},
    {u"24", u"23", u"道路工事"},
    {u"25", u"24", u"高速道路"},
    {u"26", u"24", u"高架橋"},
    {u"27", u"23", u"飛行場"},
    {u"28", u"23", u"橋"},
    {u"29", u"23", u"トンネル"},
    {u"30", u"23", u"下水処理場"},
    {u"31", u"23", u"浄水場"},
    {u"32", u"23", u"ゴミ処理場"},
    {u"33", u"23", u"発電所"},
    {u"34", u"33", u"火力発電所"},
    {u"35", u"33", u"原子力発電所"},
    {u"36", u"33", u"水力発電所"},
    {u"37", u"12", u"ホール"},
    {u"38", u"37", u"多目的ホール"},
    {u"39", u"37", u"映画館"},
    {u"40", u"37", u"会議場"},
    {u"41", u"37", u"コンサートホール"},
    {u"42", u"12", u"庁舎"},
    {u"43", u"42", u"警察署"},
    {u"44", u"42", u"郵便局"},
    {u"45", u"42", u"消防署"},
    {u"46", u"42", u"防災センター"},
    {u"47", u"42", u"役所"},
    {u"48", u"12", u"コミュニティー施設"},
    {u"49", u"48", u"図書館"},
    {u"50", u"48", u"展示場"},
    {u"51", u"48", u"博物館"},
    {u"52", u"48", u"公民館"},
    {u"53", u"48", u"集会場"},
    {u"54", u"48", u"記念館"},
    {u"55", u"12", u"駅"},
    {u"56", u"55", u"地下鉄"},
    {u"57", u"55", u"駅舎"},
    {u"58", u"12", u"刑務所"},
    {u"59", u"12", u"火葬場"},
    {u"60", u"0", u"宿泊施設"},
    {u"61", u"60", u"宿舎"},
    {u"62", u"60", u"ロッジ"},
    {u"63", u"60", u"旅館"},
    {u"64", u"63", u"料理旅館"},
    {u"65", u"63", u"温泉旅館"},
    {u"66", u"60", u"ホテル"},
    {u"67", u"66", u"シティーホテル"},
    {u"68", u"66", u"リゾートホテル"},
    {u"69", u"66", u"待合いホテル"},
    {u"70", u"0", u"スポーツ施設"},
    {u"71", u"70", u"体育館"},
    {u"72", u"70", u"プール"},
    {u"73", u"70", u"ドーム"},
    {u"74", u"70", u"競技場"},
    {u"75", u"70", u"クラブハウス"},
    {u"76", u"0", u"医療施設"},
    {u"77", u"76", u"総合病院"},
    {u"78", u"76", u"診療所"},
    {u"79", u"76", u"医院"},
    {u"80", u"0", u"工業施設"},
    {u"81", u"80", u"工場"},
    {u"82", u"80", u"リサイクル施設"},
    {u"83", u"80", u"倉庫"},
    {u"84", u"80", u"冷蔵倉庫"},
    {u"85", u"80", u"格納庫"},
    {u"86", u"80", u"研究所"},
    {u"87", u"0", u"娯楽施設"},
    {u"88", u"87", u"遊園地"},
    {u"89", u"87", u"動物園"},
    {u"90", u"87", u"植物園"},
    {u"91", u"87", u"アミューズメント施設"},
    {u"92", u"0", u"商業施設"},
    {u"93", u"92", u"冠婚葬祭"},
    {u"94", u"93", u"結婚式場"},
    {u"95", u"93", u"葬儀場"},
    {u"96", u"92", u"事務所"},
    {u"97", u"92", u"テナントビル"},
    {u"98", u"92", u"店舗"},
    {u"99", u"92", u"飲食店"},
    {u"100", u"92", u"コンビニエンスストア"},
    {u"101", u"92", u"スーパーマーケット"},
    {u"102", u"92", u"デパート"},
    {u"103", u"92", u"ガソリンスタンド"},
    {u"104", u"0", u"社寺仏閣"},
    {u"105", u"104", u"寺院"},
    {u"106", u"104", u"教会"},
    {u"107", u"104", u"城"},
    {u"108", u"0", u"駐車場"},
    {u"109", u"108", u"一般駐車場"},
    {u"110", u"108", u"地下駐車場"},
    {u"111", u"108", u"立体駐車場"},
    {u"112", u"108", u"ピット式駐車場"},
    {u"113", u"0", u"その他"},
    {u"", u"", u""},
};

// The leading decimal number of a text, as the C runtime reads it ("-1" too).
DWORD TextToID(const char16_t* text) {
    long long value = 0;
    bool negative = false;
    if (*text == u'-') {
        negative = true;
        ++text;
    }
    while (*text >= u'0' && *text <= u'9') value = value * 10 + (*text++ - u'0');
    return static_cast<DWORD>(static_cast<int>(negative ? -value : value));
}

}  // namespace

SUseList::SUseList() {
    for (const UseRow* row = kUseRows; *row->id; ++row)
        m_List.Add(kivUseList(TextToID(row->id), TextToID(row->parent), row->name));
}

int SUseList::Find(DWORD id) const {
    for (INT_PTR i = 0; i < m_List.GetSize(); ++i)
        if (m_List[i].ID == id) return static_cast<int>(i);
    return 0x7fffffff;
}

CStringW SUseList::GetName(DWORD id) const {
    const int index = Find(id);
    return index == 0x7fffffff ? CStringW() : m_List[index].Name;
}

DWORD SUseList::GetParentID(DWORD id) const {
    const int index = Find(id);
    return index == 0x7fffffff ? DWORD(0x7fffffff) : m_List[index].ParentID;
}

SArray<unsigned long> SUseList::GetIDs() const {
    SArray<unsigned long> ids;
    ids.SetSize(m_List.GetSize());
    for (INT_PTR i = 0; i < m_List.GetSize(); ++i) ids[i] = m_List[i].ID;
    return ids;
}

int SUseList::AppendChildIDs(SArray<unsigned long>& out, int count, DWORD parentID, bool recursive) const {
    for (INT_PTR i = 0; i < m_List.GetSize(); ++i) {
        if (m_List[i].ParentID != parentID) continue;
        out[count++] = m_List[i].ID;
        // A use is never its own parent in the table; the guard keeps a
        // changed table from recursing without end.
        if (recursive && m_List[i].ID != parentID) count = AppendChildIDs(out, count, m_List[i].ID, true);
    }
    return count;
}

int SUseList::GetChildIDs(SArray<unsigned long>& out, DWORD parentID, bool recursive) const {
    out.RemoveAll();
    out.SetSize(m_List.GetSize());
    const int count = AppendChildIDs(out, 0, parentID, recursive);
    out.SetSize(count);
    return count;
}
