#include <gtest/gtest.h>

#include <set>
#include <string>

#include "morv/prefecture.h"

namespace {

TEST(SPrefectureList, NamesAndDistrictsInTheStoredOrder) {
    // Names in index order, and each prefecture's district, as the customer
    // files store them.
    const std::u16string names =
        u"北海道 青森県 秋田県 岩手県 山形県 宮城県 福島県 茨城県 栃木県 群馬県 千葉県 東京都 埼玉県 神奈川県 "
        u"静岡県 山梨県 愛知県 三重県 岐阜県 長野県 新潟県 富山県 石川県 福井県 滋賀県 京都府 奈良県 大阪府 "
        u"和歌山県 兵庫県 岡山県 鳥取県 島根県 広島県 山口県 徳島県 香川県 高知県 愛媛県 福岡県 佐賀県 長崎県 "
        u"大分県 熊本県 宮崎県 鹿児島県 沖縄県";
    const char districts[] = "01111112222222553335544466666677777888899999999";
    ASSERT_EQ(sizeof(districts) - 1, 47u);

    std::u16string joined;
    for (int i = 0; i < SPrefectureList::PrefectureCount; ++i) {
        if (i) joined += u' ';
        joined += SPrefectureList::GetName(i);
        EXPECT_EQ(SPrefectureList::GetDistrict(i), districts[i] - '0') << i;
    }
    EXPECT_EQ(joined, names);

    const std::u16string districtNames =
        u"北海道 東北地方 関東地方 東海地方 北陸地方 甲信越 近畿地方 中国地方 四国地方 九州地方";
    std::u16string joinedDistricts;
    for (int d = 0; d < SPrefectureList::DistrictCount; ++d) {
        if (d) joinedDistricts += u' ';
        joinedDistricts += SPrefectureList::GetDistrictText(d);
    }
    EXPECT_EQ(joinedDistricts, districtNames);
}

TEST(SPrefectureList, LookupsAndTheirBounds) {
    SPrefectureList list;
    EXPECT_EQ(std::u16string(SPrefectureList::GetName(11)), u"東京都");
    EXPECT_EQ(list[11], CString(u"東京都"));
    EXPECT_EQ(SPrefectureList::GetDistrict(14), 5);
    EXPECT_EQ(std::u16string(SPrefectureList::GetDistrictText(5)), u"甲信越");
    EXPECT_EQ(std::u16string(SPrefectureList::GetDistrictText(0)), SPrefectureList::GetName(0));
    for (int bad : {-1, 47, 0x7FFFFFFF, -0x7FFFFFFF - 1}) {
        EXPECT_EQ(std::u16string(SPrefectureList::GetName(bad)), u"") << bad;
        EXPECT_EQ(SPrefectureList::GetDistrict(bad), 0x7FFFFFFF) << bad;
        EXPECT_TRUE(list[bad].IsEmpty()) << bad;
    }
    for (int bad : {-1, 10}) EXPECT_EQ(std::u16string(SPrefectureList::GetDistrictText(bad)), u"") << bad;
}

}  // namespace
