/*
 * Reuses the bill line editor under the caption "备件消耗". It passes input.Qty > 0 as the flag for
 * offering another part and renames the quantity caption to "数量".
 */
#include "PartuseEditorFrm.h"

#include "ui/jtEdit.h"

#include <QFormLayout>
#include <QLabel>

TPartuseEditorFrm::TPartuseEditorFrm(const TPartindlInput& input, TPartindlEdited edited, QWidget* parent)
    : TPartindlEditorFrm(input, input.Qty > 0, std::move(edited), parent) {
    setWindowTitle(QStringLiteral("备件消耗"));
    setObjectName(QStringLiteral("PartuseEditorFrm"));
    // What was used, not what is planned.
    if (auto* form = qobject_cast<QFormLayout*>(QtyEdit()->parentWidget()->layout()))
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(QtyEdit())))
            label->setText(QStringLiteral("数量"));
}
