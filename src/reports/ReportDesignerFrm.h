#pragma once

#include "ReportTemplate.h"
#include "ui/aFrm.h"

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TRep;
class TReportDocument;

// "打印设计": the template's text beside a live preview of its first pages over the bound data,
// the fields, section helpers and variables to insert, and the commands that save the template
// to the database or a file, write the default list, set up the page and preview it all.
class TReportDesignerFrm : public TaFrm {
    Q_OBJECT
public:
    explicit TReportDesignerFrm(TRep& rep, QWidget* parent = nullptr);

    // How many rows of each data set the live preview reads, and how many pages it shows.
    static constexpr int kPreviewRows = 60;
    static constexpr int kPreviewPages = 3;

    QPlainTextEdit* Editor() const { return m_editor; }
    QTextBrowser* PreviewPane() const { return m_preview; }
    QLabel* PreviewNote() const { return m_note; }
    QLabel* Status() const { return m_status; }
    QTreeWidget* Names() const { return m_names; }
    QPushButton* Button(const QString& caption) const;
    // The item of the names list that inserts the tag, nullptr when there is none.
    QTreeWidgetItem* NameItem(const QString& tag) const;
    bool IsModified() const;

    void SaveClick();
    void SaveAsClick();
    void OpenClick();
    void DefaultClick();
    void PageSetupClick();
    void PreviewClick();
    void RefreshPreview();
    // Writes the page line of the setup into the text, in place of the one it had.
    void ApplyPageSetup(const TReportPageSetup& page);

    // Asks unsaved changes to be saved first; stays open on 取消 or a failed save.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The file to write to or read from; empty when the user gave none.
    QString AskFileName(bool save);
    // The page setup the user chose, starting from the template's; false when cancelled.
    bool AskPageSetup(TReportPageSetup& page);
    void AddButton(const QString& caption, const QString& hint, void (TReportDesignerFrm::*click)());
    QWidget* NamesPanel();
    QWidget* PreviewPanel();
    void FillNames();
    void InsertName(const QString& tag);
    void ReplaceRange(int start, int end, const QString& text);
    bool Save();
    void ShowPages(const TReportDocument& report);

    TRep& m_rep;
    QPlainTextEdit* m_editor;
    QTextBrowser* m_preview;
    QTreeWidget* m_names;
    QLabel* m_note;
    QLabel* m_status;
    QHBoxLayout* m_buttons;
    QTimer* m_refresh;
    int m_pagesWidth = 0;  // the pane's width the shown pages were drawn for
};
