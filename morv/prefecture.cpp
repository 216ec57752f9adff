#include "morv/prefecture.h"

namespace {

struct Prefecture {
    const char16_t* name;
    int district;
};

// The stored order (not the national prefecture codes); 静岡県 belongs to 甲信越.
constexpr Prefecture kPrefectures[SPrefectureList::PrefectureCount] = {
    {u"北海道", 0},   {u"青森県", 1},   {u"秋田県", 1}, {u"岩手県", 1}, {u"山形県", 1}, {u"宮城県", 1},
    {u"福島県", 1},   {u"茨城県", 2},   {u"栃木県", 2}, {u"群馬県", 2}, {u"千葉県", 2}, {u"東京都", 2},
    {u"埼玉県", 2},   {u"神奈川県", 2}, {u"静岡県", 5}, {u"山梨県", 5}, {u"愛知県", 3}, {u"三重県", 3},
    {u"岐阜県", 3},   {u"長野県", 5},   {u"新潟県", 5}, {u"富山県", 4}, {u"石川県", 4}, {u"福井県", 4},
    {u"滋賀県", 6},   {u"京都府", 6},   {u"奈良県", 6}, {u"大阪府", 6}, {u"和歌山県", 6}, {u"兵庫県", 6},
    {u"岡山県", 7},   {u"鳥取県", 7},   {u"島根県", 7}, {u"広島県", 7}, {u"山口県", 7}, {u"徳島県", 8},
    {u"香川県", 8},   {u"高知県", 8},   {u"愛媛県", 8}, {u"福岡県", 9}, {u"佐賀県", 9}, {u"長崎県", 9},
    {u"大分県", 9},   {u"熊本県", 9},   {u"宮崎県", 9}, {u"鹿児島県", 9}, {u"沖縄県", 9},
};

constexpr const char16_t* kDistricts[SPrefectureList::DistrictCount] = {
    u"北海道", u"東北地方", u"関東地方", u"東海地方", u"北陸地方",
    u"甲信越", u"近畿地方", u"中国地方", u"四国地方", u"九州地方",
};

bool InRange(int index, int count) { return index >= 0 && index < count; }

}  // namespace

const char16_t* SPrefectureList::GetName(int index) {
    return InRange(index, PrefectureCount) ? kPrefectures[index].name : u"";
}

int SPrefectureList::GetDistrict(int index) {
    return InRange(index, PrefectureCount) ? kPrefectures[index].district : None;
}

const char16_t* SPrefectureList::GetDistrictText(int district) {
    return InRange(district, DistrictCount) ? kDistricts[district] : u"";
}
