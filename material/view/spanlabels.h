// What the in-place span picker edits on a span element: the span-list ID
// attached to each of its labels. Span elements implement it beside
// SMaterial; the picker finds it on the element it is opened for.
//
// Also the hook through which elements open the picker: the editing
// program installs it (with its widgets); without one nothing opens.
#pragma once

#include "platform/core/types.h"

class SMaterial;
class SView;

class SSpanLabels {
public:
    virtual ~SSpanLabels() = default;
    // The span-list ID attached to a label (text ID).
    virtual DWORD GetSpanID(DWORD textID) const = 0;
    // Attaches the span-list ID and marks the element updated; false, with
    // nothing changed, for an ID the element does not accept.
    virtual bool SetSpanID(DWORD textID, DWORD spanID) = 0;
};

using SpanPicker = void (*)(const SView& view, SMaterial& span, DWORD textID);
void SetSpanPicker(SpanPicker picker);
// Opens the installed picker over the label; nothing without one.
void OpenSpanPicker(const SView& view, SMaterial& span, DWORD textID);
