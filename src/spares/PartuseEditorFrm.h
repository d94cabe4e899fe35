#pragma once

#include "PartindlEditorFrm.h"

// "备件消耗": the part and quantity one repair or care record used. It is the bill line editor
// under its own caption; "..." (another part) is offered on a line already written, one with a
// quantity.
class TPartuseEditorFrm : public TPartindlEditorFrm {
    Q_OBJECT
public:
    TPartuseEditorFrm(const TPartindlInput& input, TPartindlEdited edited, QWidget* parent = nullptr);
};
