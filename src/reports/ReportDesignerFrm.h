#pragma once

#include "ui/aFrm.h"

class QListWidget;
class QPlainTextEdit;
class QTextBrowser;
class QTimer;
class TRep;

// The template editor: the template's text beside a live preview of its first pages over the
// bound data, the fields and variables to insert, and the commands that save the template to
// the database or a file.
class TReportDesignerFrm : public TaFrm {
    Q_OBJECT
public:
    TReportDesignerFrm(TRep& rep, QWidget* parent = nullptr);

    QPlainTextEdit* Editor() const { return m_editor; }
    QTextBrowser* PreviewPane() const { return m_preview; }
    QListWidget* Names() const { return m_names; }

    void SaveClick();
    void SaveAsClick();
    void OpenClick();
    void DefaultClick();
    void RefreshPreview();

private:
    void FillNames();
    void InsertName(const QString& tag);

    TRep& m_rep;
    QPlainTextEdit* m_editor;
    QTextBrowser* m_preview;
    QListWidget* m_names;
    QTimer* m_refresh;
};
