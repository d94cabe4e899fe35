/*
 * Edits a TDoc's title and note in place through a reference, so the caller's TDoc must outlive
 * the dialog. On OK it inserts a document that was never stored or updates a stored one, and the
 * dialog closes only when that store succeeds.
 */
#include "DocEditorFrm.h"

#include "Doc.h"
#include "EditorPrompt.h"
#include "data/jtLib.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

TDocEditorFrm::TDocEditorFrm(TDoc& doc, QWidget* parent)
    : TADlgFrm(parent), m_doc(doc), edtTitle1(new QLineEdit(doc.Title)),
      edtNote1(new QLineEdit(doc.Note)) {
    setWindowTitle(QStringLiteral("文档属性"));
    setObjectName(QStringLiteral("DocEditorFrm"));
    edtTitle1->setObjectName(QStringLiteral("edtTitle1"));
    // The limits of 100 and 255 match the sizes of the Title and Note fields in TDocSet.
    edtTitle1->setMaxLength(100);
    edtNote1->setObjectName(QStringLiteral("edtNote1"));
    edtNote1->setMaxLength(255);
    edtNote1->setMinimumWidth(320);
    auto* title = new QHBoxLayout;
    title->addWidget(edtTitle1, 1);
    title->addWidget(new QLabel(QStringLiteral("(必填)")));
    auto* layout = new QFormLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(QStringLiteral("标题"), title);
    layout->addRow(QStringLiteral("描述"), edtNote1);
}

void TDocEditorFrm::accept() {
    // An empty title is reported and the dialog stays open. Spaces alone count as a title.
    if (edtTitle1->text().isEmpty()) {
        ShowProblems({EmptyProblem(QStringLiteral("标题"))});
        return;
    }
    // The typed values are copied into the document before storing, so the caller's TDoc holds
    // them even when Update fails.
    m_doc.Title = edtTitle1->text();
    m_doc.Note = edtNote1->text();
    // An Id of -1 marks a document that was never stored.
    if (m_doc.Id == -1) {
        m_doc.Insert();
    } else if (!m_doc.Update()) {
        ShowInfo(QStringLiteral("保存失败, 该文档已被删除."));
        // Returning without accept keeps the dialog open, so the user can still cancel it.
        return;
    }
    TADlgFrm::accept();
}
