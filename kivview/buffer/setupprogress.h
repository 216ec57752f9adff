// What a building-buffer set-up reports its progress to. The program shows
// a small modeless window with the title and text below and a progress bar;
// tests record the positions.
#pragma once

inline constexpr char16_t kSetupProgressTitle[] = u"初期化処理";
inline constexpr char16_t kSetupProgressText[] = u"オブジェクトの面を分解してポリゴンを作成しています。";

class ISetupProgress {
public:
    virtual ~ISetupProgress() = default;
    virtual void SetRange(int lower, int upper) = 0;
    virtual void SetPos(int position) = 0;
};
