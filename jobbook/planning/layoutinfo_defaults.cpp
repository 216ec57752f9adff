// The three layout-rule trees a new plan option receives.
#include <string_view>
#include <vector>

#include "jobbook/planning/layoutinfo.h"

namespace {
constexpr int kAny = 0x7fffffff;
constexpr int P = -1;  // the joist pipe type of the option
constexpr int Q = -2;  // its sleeper type

struct Range {
    char kind;  // e separator, j joist, s sleeper, u support, l list support
    int type;
    double interval, minimum, inside, outside, overlap;
};
struct Node {
    int depth;
    int faceType, parts;
    double breadth, gradient;
    bool cutSize;
    // H plywood horizontal, J joists horizontal, W wooden panels, R resin
    // panels, C centre blank, F frame crosspieces, S separators, B beams,
    // j joists, s sleepers, u supports, L list supports
    const char* members;
    std::vector<Range> ranges;
};

const std::vector<Node>& Tree(int tree) {
    static const std::vector<Node> foundation = {
        {0, kAny, kAny, 0, 0, false, "FSj", {{'e', 13, 600, 100, 250, 50, 900}, {'j', P, 600, 100, 250, 50, 900}}},
        {1, 2, kAny, 0, 0, false, "WFSjs",
         {{'e', 13, 600, 200, 250, 50, 0}, {'j', P, 200, 100, 100, 100, 0}, {'s', P, 600, 200, 250, 50, 0}}},
        {1, 1, kAny, 0, 0, false, "Fjsu",
         {{'j', P, 200, 100, 100, 100, 0}, {'s', 5, 1000, 300, 250, 50, 0}, {'u', 11, 800, 300, 250, 50, 0}}},
        {2, kAny, 3, 0, 0, true, "JCjsu",
         {{'j', P, 300, 100, 200, 100, 0}, {'s', Q, 1000, 300, 250, 50, 0}, {'u', 11, 800, 300, 250, 0, 0}}},
        {2, kAny, 7, 0, 0, true, "jsu",
         {{'j', P, 300, 100, 200, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 300, 250, 50, 0}}},
        {2, kAny, 8, 0, 0, true, "jsu",
         {{'j', P, 300, 100, 200, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 300, 250, 50, 0}}},
        {2, kAny, 6, 0, 0, true, "jsu",
         {{'j', P, 300, 100, 200, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 300, 250, 50, 0}}},
    };
    static const std::vector<Node> general = {
        {0, kAny, kAny, 0, 0, false, "HJFSj", {{'e', 13, 600, 300, 250, 50, 0}, {'j', P, 600, 300, 250, 50, 900}}},
        {1, 2, kAny, 0, 0, false, "WRFSjsL",
         {{'e', 13, 600, 200, 250, 50, 0},
          {'j', P, 200, 200, 100, 100, 900},
          {'s', P, 600, 200, 250, 50, 900},
          {'l', 11, 1500, 600, 600, 400, 0}}},
        {2, kAny, 2, 0, 0, false, "HJFSj", {{'e', 13, 600, 200, 250, 50, 0}, {'j', P, 600, 250, 150, 50, 900}}},
        {2, kAny, kAny, 200, 0, false, "HJFSj", {{'e', 13, 600, 200, 250, 50, 0}, {'j', P, 600, 250, 150, 50, 900}}},
        {2, kAny, kAny, 600, 0, false, "HWFSjs",
         {{'e', 13, 600, 200, 250, 50, 0}, {'j', P, 200, 200, 100, 100, 900}, {'s', P, 600, 200, 250, 50, 900}}},
        {1, 1, kAny, 0, 0, false, "FBjsu",
         {{'j', P, 200, 150, 100, 100, 1200}, {'s', 5, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 200, 250, 0, 0}}},
        {2, kAny, 3, 0, 0, false, "JCjsu",
         {{'j', P, 300, 100, 150, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 200, 400, 50, 0}}},
        {2, kAny, 7, 0, 0, false, "jsu",
         {{'j', P, 300, 100, 150, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 200, 400, 100, 0}}},
        {2, kAny, 8, 0, 0, false, "jsu",
         {{'j', P, 300, 100, 150, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 200, 400, 150, 0}}},
        {2, kAny, 6, 0, 0, false, "Jjsu",
         {{'e', 13, 1500, 200, 250, 150, 0},
          {'j', P, 300, 100, 150, 50, 1200},
          {'s', Q, 1500, 100, 300, 300, 1200},
          {'u', 11, 800, 200, 400, 100, 0}}},
        {3, kAny, kAny, 0, 20, false, "jsu",
         {{'j', P, 300, 100, 150, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 200, 400, 100, 0}}},
        {2, kAny, kAny, 200, 0, false, "WFju", {{'j', P, 200, 100, 100, 100, 1200}, {'u', 11, 900, 200, 250, 50, 0}}},
        {1, 3, kAny, 0, 0, false, "HJF", {}},
        {1, 4, kAny, 0, 0, false, "HJWRFj", {{'j', P, 200, 200, 100, 100, 900}}},
        {1, 5, kAny, 0, 0, false, "WRFj", {{'j', P, 300, 100, 100, 100, 900}}},
        {2, kAny, kAny, 0, 45, false, "WRFju", {{'j', P, 200, 100, 100, 50, 900}, {'u', 11, 900, 400, 250, 50, 900}}},
        {2, kAny, kAny, 0, 135, false, "WRFSj", {{'e', 13, 900, 400, 250, 50, 0}, {'j', P, 200, 100, 100, 50, 900}}},
    };
    static const std::vector<Node> decorative = {
        {0, kAny, kAny, 0, 0, false, "FSj", {{'e', 13, 450, 200, 250, 50, 0}, {'j', P, 450, 200, 250, 50, 0}}},
        {1, 2, kAny, 0, 0, false, "FSjsL",
         {{'e', 13, 450, 200, 250, 50, 0},
          {'j', P, 200, 100, 100, 100, 0},
          {'s', P, 450, 200, 250, 50, 0},
          {'l', 11, 1500, 600, 600, 400, 0}}},
        {2, kAny, 2, 0, 0, false, "HJFSj", {{'e', 13, 450, 250, 200, 50, 0}, {'j', P, 450, 250, 150, 50, 900}}},
        {1, 1, kAny, 0, 0, false, "Fjsu",
         {{'j', P, 200, 100, 100, 100, 0}, {'s', 5, 1000, 300, 250, 50, 0}, {'u', 11, 800, 200, 250, 0, 0}}},
        {2, kAny, 3, 0, 0, false, "JCjsu",
         {{'j', P, 300, 100, 100, 100, 0}, {'s', Q, 1000, 300, 250, 50, 0}, {'u', 11, 800, 200, 250, 50, 0}}},
        {2, kAny, 7, 0, 0, false, "Cjsu",
         {{'j', P, 300, 100, 150, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 200, 400, 100, 0}}},
        {2, kAny, 8, 0, 0, false, "Cjsu",
         {{'j', P, 300, 100, 150, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 200, 400, 150, 0}}},
        {2, kAny, 6, 0, 0, false, "Jjsu",
         {{'e', 13, 1500, 200, 250, 150, 0},
          {'j', P, 300, 100, 150, 50, 1200},
          {'s', Q, 1500, 100, 300, 300, 1200},
          {'u', 11, 800, 200, 400, 100, 0}}},
        {3, kAny, kAny, 0, 20, false, "jsu",
         {{'j', P, 300, 100, 150, 50, 1200}, {'s', Q, 1000, 300, 250, 50, 1200}, {'u', 11, 800, 200, 400, 100, 0}}},
        {2, kAny, kAny, 200, 0, false, "WFju", {{'j', P, 200, 100, 100, 100, 1200}, {'u', 11, 900, 200, 250, 50, 0}}},
        {1, 3, kAny, 0, 0, false, "HJF", {}},
        {1, 4, kAny, 0, 0, false, "HJWRFj", {{'j', P, 200, 200, 100, 100, 900}}},
        {1, 5, kAny, 0, 0, false, "WRFj", {{'j', P, 300, 100, 100, 100, 900}}},
        {2, kAny, kAny, 0, 45, false, "WRFju", {{'j', P, 900, 400, 100, 300, 900}, {'u', 11, 300, 100, 100, 100, 900}}},
        {2, kAny, kAny, 0, 135, false, "WRFSj", {{'e', 13, 900, 400, 100, 300, 0}, {'j', P, 300, 100, 100, 100, 900}}},
    };
    static const std::vector<Node> none;
    return tree == 0 ? foundation : tree == 1 ? general : tree == 2 ? decorative : none;
}

bool Has(const char* members, char c) {
    for (const char* p = members; *p; ++p)
        if (*p == c) return true;
    return false;
}
}  // namespace

void SModuleLayoutInfo::SetupDefault(int tree, int joist, int sleeper, int cutSize) {
    std::vector<SModuleLayoutInfo*> path;
    for (const Node& n : Tree(tree)) {
        SModuleLayoutInfo* node = this;
        if (n.depth > 0) {
            path.resize(static_cast<size_t>(n.depth));
            node = path.back()->Add(n.faceType, n.parts, n.breadth, 0, 0, n.gradient);
        }
        path.resize(static_cast<size_t>(n.depth));
        path.push_back(node);

        RangeList ranges[5];
        bool given[5] = {};
        const char kinds[] = "ejsul";
        for (const Range& r : n.ranges) {
            const int type = r.type == P ? joist : r.type == Q ? sleeper : r.type;
            const int k = static_cast<int>(std::string_view(kinds).find(r.kind));
            ranges[k] = RangeList(type, r.interval, r.minimum, r.inside, r.outside, r.overlap);
            given[k] = true;
        }
        const char* m = n.members;
        node->SetData(n.cutSize ? cutSize : kAny, Has(m, 'H'), Has(m, 'J'), Has(m, 'W'), Has(m, 'R'), Has(m, 'C'),
                      Has(m, 'F'), Has(m, 'S'), Has(m, 'B'), Has(m, 'j'), Has(m, 's'), Has(m, 'u'), Has(m, 'L'),
                      given[0] ? &ranges[0] : nullptr, given[1] ? &ranges[1] : nullptr,
                      given[2] ? &ranges[2] : nullptr, given[3] ? &ranges[3] : nullptr,
                      given[4] ? &ranges[4] : nullptr);
    }
}
