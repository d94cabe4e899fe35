#include "ReportDesignerFrm.h"

#include "DefaultReports.h"
#include "Rep.h"
#include "ReportDocument.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "platform/dataset/DataSet.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPreviewRows = 60;
const QString kFileFilter = QStringLiteral("报表模板 (*.lrt);;所有文件 (*)");

} // namespace

TReportDesignerFrm::TReportDesignerFrm(TRep& rep, QWidget* parent) : TaFrm(parent), m_rep(rep) {
    setObjectName(QStringLiteral("ReportDesignerFrm"));
    setWindowTitle(QStringLiteral("打印设计"));
    m_editor = new QPlainTextEdit(this);
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setPlainText(rep.Content());
    m_preview = new QTextBrowser(this);
    m_names = new QListWidget(this);
    FillNames();
    connect(m_names, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { InsertName(item->data(Qt::UserRole).toString()); });

    auto* buttons = new QHBoxLayout;
    for (const auto& [caption, click] : {std::pair{QStringLiteral("保存"), &TReportDesignerFrm::SaveClick},
                                         std::pair{QStringLiteral("另存为..."), &TReportDesignerFrm::SaveAsClick},
                                         std::pair{QStringLiteral("打开..."), &TReportDesignerFrm::OpenClick},
                                         std::pair{QStringLiteral("默认模板"), &TReportDesignerFrm::DefaultClick}}) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(caption);
        connect(button, &QPushButton::clicked, this, click);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto* split = new QSplitter(this);
    split->addWidget(m_names);
    split->addWidget(m_editor);
    split->addWidget(m_preview);
    split->setSizes({160, 480, 480});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    m_refresh = new QTimer(this);
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(500);
    connect(m_refresh, &QTimer::timeout, this, &TReportDesignerFrm::RefreshPreview);
    connect(m_editor, &QPlainTextEdit::textChanged, m_refresh, qOverload<>(&QTimer::start));
    resize(1100, 700);
    RefreshPreview();
}

void TReportDesignerFrm::FillNames() {
    for (const QString& name : m_rep.DataSetNames()) {
        const DataSet* data = m_rep.BoundDataSet(name);
        if (!data) continue;
        for (int i = 0; i < data->FieldCount(); ++i) {
            const Field* f = &data->Fields(i);
            if (!ReportFieldAllowed(*f)) continue;
            auto* item = new QListWidgetItem(QStringLiteral("%1.%2 %3").arg(name, f->FieldName(), f->DisplayLabel()),
                                             m_names);
            item->setData(Qt::UserRole, QStringLiteral("{{%1}}").arg(f->FieldName()));
        }
    }
    for (const auto& [name, value] : m_rep.Variables()) {
        Q_UNUSED(value);
        auto* item = new QListWidgetItem(name, m_names);
        item->setData(Qt::UserRole, QStringLiteral("{{%1}}").arg(name));
    }
}

void TReportDesignerFrm::InsertName(const QString& tag) {
    m_editor->insertPlainText(tag);
    m_editor->setFocus();
}

void TReportDesignerFrm::RefreshPreview() {
    try {
        TReportDocument report(m_editor->toPlainText(), m_rep.Input(), kPreviewRows);
        report.Layout();
        m_preview->setHtml(report.BodyHtml());
    } catch (const Exception& e) {
        m_preview->setPlainText(e.Message());
    }
}

void TReportDesignerFrm::SaveClick() {
    m_rep.SetContent(m_editor->toPlainText());
    try {
        m_rep.SaveTemplate();
        m_editor->document()->setModified(false);
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void TReportDesignerFrm::SaveAsClick() {
    QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("另存为"), QString(), kFileFilter);
    if (fileName.isEmpty()) return;
    if (QFileInfo(fileName).suffix().isEmpty()) fileName += QStringLiteral(".lrt");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(m_editor->toPlainText().toUtf8()) < 0)
        ShowInfo(QStringLiteral("无法写入文件 %1").arg(fileName));
}

void TReportDesignerFrm::OpenClick() {
    const QString fileName = QFileDialog::getOpenFileName(this, QStringLiteral("打开"), QString(), kFileFilter);
    if (fileName.isEmpty()) return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowInfo(QStringLiteral("无法读取文件 %1").arg(fileName));
        return;
    }
    m_editor->setPlainText(QString::fromUtf8(file.readAll()));
}

void TReportDesignerFrm::DefaultClick() {
    const DataSet* d0 = m_rep.BoundDataSet(QStringLiteral("d0"));
    m_editor->setPlainText(ListTemplateFor(d0, m_rep.ShownFields(QStringLiteral("d0")), windowTitle()));
}
