/*
 * Edits one tool link: a title, either a web address or a document or program file, and a note. OK
 * stores the link, inserting it when its Id is -1 and updating it otherwise. The kind radio
 * buttons decide which of the address and file fields can be edited. While the web kind is chosen,
 * the file field shows TLink::WebFile and the last real file path waits in m_file. Problems checks
 * the fields before accept writes them to the link.
 */
#include "ToolEditorFrm.h"

#include "EditorPrompt.h"
#include "Link.h"
#include "data/jtLib.h"
#include "equipment/AttachmentFiles.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

namespace {

QLineEdit* NewEdit(const char* name, const QString& text, int size) {
    // The edit has no parent until its row is added to the form layout.
    auto* edit = new QLineEdit(text);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(size);
    return edit;
}

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets)
        row->addWidget(widget, widget == *widgets.begin() ? 1 : 0);
    return row;
}

// Addresses of both kinds of web page are accepted.
bool IsWebAddress(const QString& address) {
    return address.startsWith(QStringLiteral("http://")) ||
           address.startsWith(QStringLiteral("https://"));
}

// A program may be named by its path or found on the search path.
bool Exists(const QString& file) {
    return QFileInfo::exists(file) || !QStandardPaths::findExecutable(file).isEmpty();
}

} // namespace

// For a new link or a web link there is no real file path to keep, so m_file starts empty.
TToolEditorFrm::TToolEditorFrm(TLink& link, QWidget* parent)
    : TADlgFrm(parent), m_link(link),
      m_file(link.Id == -1 || link.IsWebLink() ? QString() : link.File),
      edtTitle1(NewEdit("edtTitle1", link.Title, 100)),
      rbWeb1(new QRadioButton(QStringLiteral("网页链接"))),
      rbFile1(new QRadioButton(QStringLiteral("文档或应用程序"))),
      edtUrl1(NewEdit("edtUrl1", link.Id == -1 ? QStringLiteral("http://") : link.Parameters, 255)),
      edtFile1(NewEdit("edtFile1", link.File, 255)),
      btnBrowse1(new QPushButton(QStringLiteral("浏览(&D)..."))),
      edtNote1(NewEdit("edtNote1", link.Note, 255)) {
    setWindowTitle(QStringLiteral("工具属性"));
    setObjectName(QStringLiteral("ToolEditorFrm"));
    rbWeb1->setObjectName(QStringLiteral("rbWeb1"));
    rbFile1->setObjectName(QStringLiteral("rbFile1"));
    btnBrowse1->setObjectName(QStringLiteral("btnBrowse1"));
    btnBrowse1->setAutoDefault(false);
    edtNote1->setMinimumWidth(360);
    auto* layout = new QFormLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addRow(QStringLiteral("标题"), Row({edtTitle1, new QLabel(QStringLiteral("(必填)"))}));
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(rbWeb1);
    kinds->addWidget(rbFile1);
    kinds->addStretch(1);
    layout->addRow(QStringLiteral("类型"), kinds);
    layout->addRow(QStringLiteral("网址"), Row({edtUrl1, new QLabel(QStringLiteral("(网址)"))}));
    layout->addRow(QStringLiteral("文件"), Row({edtFile1, btnBrowse1}));
    layout->addRow(QStringLiteral("描述"), edtNote1);
    (link.Id == -1 || link.IsWebLink() ? rbWeb1 : rbFile1)->setChecked(true);
    // Only rbWeb1 is connected; checking rbFile1 unchecks rbWeb1, which also emits toggled.
    connect(rbWeb1, &QRadioButton::toggled, this, &TToolEditorFrm::KindClick);
    connect(btnBrowse1, &QPushButton::clicked, this, &TToolEditorFrm::BrowseClick);
    // Called once so the enabled state and file text match the starting kind.
    KindClick();
}

void TToolEditorFrm::KindClick() {
    const bool web = rbWeb1->isChecked();
    if (web) {
        // Example: with C:\a.doc entered, switching to web stores C:\a.doc in m_file and shows
        // TLink::WebFile; switching back restores C:\a.doc.
        if (edtFile1->text() != TLink::WebFile) m_file = edtFile1->text();
        edtFile1->setText(TLink::WebFile);
    } else {
        edtFile1->setText(m_file);
    }
    SetInputEnabled(edtUrl1, web);
    SetInputEnabled(edtFile1, !web);
    btnBrowse1->setEnabled(!web);
}

void TToolEditorFrm::BrowseClick() {
    const QString file = ChooseDocumentFile(this, edtFile1->text());
    if (!file.isEmpty()) edtFile1->setText(file);
}

QStringList TToolEditorFrm::Problems() const {
    QStringList problems;
    if (edtTitle1->text().isEmpty()) problems << EmptyProblem(QStringLiteral("标题"));
    if (rbWeb1->isChecked()) {
        if (!IsWebAddress(edtUrl1->text()))
            problems << Quoted(QStringLiteral("网址")) + QStringLiteral(" 不能为空且应以 ") +
                            Quoted(QStringLiteral("http://")) + QStringLiteral(" 开头");
    } else if (edtFile1->text().isEmpty()) {
        problems << EmptyProblem(QStringLiteral("文件地址"));
    } else if (!Exists(edtFile1->text())) {
        problems << QStringLiteral("文件 %1 不存在").arg(edtFile1->text());
    }
    return problems;
}

void TToolEditorFrm::accept() {
    if (const QStringList problems = Problems(); !problems.isEmpty()) {
        ShowProblems(problems);
        return;
    }
    m_link.Title = edtTitle1->text();
    // The address text is stored as Parameters whichever kind is chosen; File is TLink::WebFile
    // for a web link.
    m_link.File = rbWeb1->isChecked() ? TLink::WebFile : edtFile1->text();
    m_link.Parameters = edtUrl1->text();
    m_link.Note = edtNote1->text();
    if (m_link.Id == -1) {
        m_link.Insert();
    } else if (!m_link.Update()) {
        ShowInfo(QStringLiteral("保存失败, 该工具链接已被删除."));
        return;
    }
    TADlgFrm::accept();
}
