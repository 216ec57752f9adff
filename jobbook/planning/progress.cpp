#include "jobbook/planning/progress.h"

#include "morv/window.h"
#include "platform/os/message.h"

void SWindowProgress::Post(UINT message, int done, int total) {
    PostMessageW(m_hWnd, message, static_cast<WPARAM>(done), static_cast<LPARAM>(total));
    PumpMessageW(m_hWnd, 0, 0);
}

bool SWindowProgress::IsAlive() { return IsWindow(m_hWnd) != 0; }
