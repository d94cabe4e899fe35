/*
 * Shows one report group's templates in a list and runs preview, create, delete, rename and design
 * on the selected one. SetGroupId fills the list through Fill; every item stores its template Id
 * under Qt::UserRole, and SelectedId reads it back. Preview and design go through the TRep set
 * with SetReper, and nothing happens while that is unset. The four design buttons are kept apart
 * from the others so that SetCanDesign can enable or disable them together. showEvent places the
 * window near the pointer using the pure Placement calculation.
 */
#include "ReporterFrm.h"

#include "Rep.h"
#include "RepSet.h"
#include "data/jtLib.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
constexpr int kTitleSize = 100;
} // namespace

TReporterFrm::TReporterFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("ReporterFrm"));
    setWindowTitle(QStringLiteral("打印"));
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("请选择一种打印样式"), this));
    m_list = new QListWidget(this);
    left->addWidget(m_list);
    auto* buttons = new QVBoxLayout;
    // Preview is always available, so it is left out of m_designButtons.
    buttons->addWidget(AddButton(QStringLiteral("预览"), &TReporterFrm::PreviewClick, false));
    buttons->addSpacing(12);
    for (const auto& [caption, click] : {std::pair{QStringLiteral("新建"), &TReporterFrm::NewClick},
                                         std::pair{QStringLiteral("删除"), &TReporterFrm::DeleteClick},
                                         std::pair{QStringLiteral("重命名"), &TReporterFrm::RenameClick},
                                         std::pair{QStringLiteral("设计"), &TReporterFrm::DesignClick}})
        buttons->addWidget(AddButton(caption, click, true));
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    // A double click does the same as the preview button, including closing the window.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { PreviewClick(); });
    resize(420, 320);
}

QPushButton* TReporterFrm::AddButton(const QString& caption, void (TReporterFrm::*click)(), bool design) {
    auto* button = new QPushButton(caption, this);
    // The caption doubles as the object name, so Button(caption) can find the button.
    button->setObjectName(caption);
    connect(button, &QPushButton::clicked, this, click);
    if (design) m_designButtons.append(button);
    return button;
}

QPushButton* TReporterFrm::Button(const QString& caption) const {
    return findChild<QPushButton*>(caption);
}

void TReporterFrm::SetCanDesign(bool canDesign) {
    for (QPushButton* button : m_designButtons) button->setEnabled(canDesign);
}

void TReporterFrm::SetGroupId(int groupId) {
    m_groupId = groupId;
    Fill();
}

// The list is cleared first. If OpenGroup aborts, the list stays empty and no message is shown.
void TReporterFrm::Fill() {
    m_list->clear();
    TRepSet reports;
    try {
        reports.OpenGroup(m_groupId);
    } catch (const EAbort&) {
        return;
    }
    DataSet& rows = reports.DataSet();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto* item = new QListWidgetItem(reports.TitleField->AsString(), m_list);
        // The Id is kept under Qt::UserRole, which SelectedId and Select both read.
        item->setData(Qt::UserRole, reports.IdField->AsInteger());
    }
    if (m_list->count() > 0) m_list->setCurrentRow(0);
}

// When no item has the Id, the current row stays as it was.
void TReporterFrm::Select(int id) {
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toInt() == id) m_list->setCurrentRow(i);
}

int TReporterFrm::SelectedId() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

bool TReporterFrm::HasSelection() const {
    if (m_list->currentItem()) return true;
    ShowInfo(QStringLiteral("请先从左框列表中选中您要操作的项目."));
    return false;
}

// title is both the starting text and the result. A dialog that is cancelled, or an answer that is
// blank after trimming, returns false.
bool TReporterFrm::AskTitle(const QString& caption, const QString& prompt, QString& title) {
    QInputDialog box(this);
    box.setInputMode(QInputDialog::TextInput);
    box.setWindowTitle(caption);
    box.setLabelText(prompt);
    box.setTextValue(title);
    // The dialog's own line edit is looked up so that titles stay within kTitleSize characters.
    if (auto* edit = box.findChild<QLineEdit*>()) edit->setMaxLength(kTitleSize);
    if (box.exec() != QDialog::Accepted) return false;
    title = box.textValue().trimmed();
    return !title.isEmpty();
}

void TReporterFrm::PreviewClick() {
    if (!HasSelection() || !m_rep) return;
    const int id = SelectedId();
    // The window is hidden before previewing and the preview is owned by the parent widget. After
    // that the window is accepted, whether or not Preview threw.
    hide();
    try {
        m_rep->Preview(id, parentWidget());
    } catch (const Exception& e) {
        ShowError(e);
    }
    accept();
}

void TReporterFrm::NewClick() {
    QString title;
    if (!AskTitle(QStringLiteral("添加报表"), QStringLiteral("请输入报表名称:\t\t"), title)) return;
    try {
        const int id = TRep::NewTemplate(title, m_groupId);
        // Refilling first means the new Id is in the list before Select looks for it.
        Fill();
        Select(id);
    } catch (const Exception& e) {
        ShowError(e);
    }
}

void TReporterFrm::DeleteClick() {
    if (!HasSelection()) return;
    const QString title = m_list->currentItem()->text();
    if (ShowMessage(QStringLiteral("确定要删除") + title + QStringLiteral("吗?"), QMessageBox::Warning,
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    try {
        // The list is refilled even if deleting threw, so it shows what is actually stored.
        TRep::DeleteTemplate(SelectedId());
    } catch (const Exception& e) {
        ShowError(e);
    }
    Fill();
}

void TReporterFrm::RenameClick() {
    if (!HasSelection()) return;
    // The Id is read before the dialog opens, because Fill rebuilds the items and Select then
    // brings the renamed one back into view.
    const int id = SelectedId();
    QString title = m_list->currentItem()->text();
    if (!AskTitle(QStringLiteral("修改报表标题"), QStringLiteral("请输入新的报表名称:\t\t"), title)) return;
    try {
        TRep::RenameTemplate(id, title);
    } catch (const Exception& e) {
        ShowError(e);
    }
    Fill();
    Select(id);
}

void TReporterFrm::DesignClick() {
    if (!HasSelection() || !m_rep) return;
    try {
        // Unlike preview, designing is owned by this window, and the window stays open afterwards.
        m_rep->Design(SelectedId(), this);
    } catch (const Exception& e) {
        ShowError(e);
    }
}

// Example on a 1920x1080 screen with a 420x320 window: a pointer at (100,100) fits, giving top 20,
// centre 100 and left -110, which is clamped to 10. A pointer at (1700,900) does not fit, so the
// window is centred at (750,380).
QRect TReporterFrm::Placement(const QPoint& cursor, const QSize& window, const QSize& screen) {
    const int w = window.width(), h = window.height();
    int top = cursor.y() - h / 4, centre = cursor.x();
    if (cursor.y() + h > screen.height() || cursor.x() + w > screen.width()) {
        top = screen.height() / 2 - h / 2;
        centre = screen.width() / 2;
    }
    int left = centre - w / 2;
    if (top < 0) top = 10;
    else if (top > screen.height() - h) top = screen.height() - h;
    if (left < 0) left = 10;
    else if (left > screen.width() - w) left = screen.width() - w;
    return QRect(QPoint(left, top), window);
}

void TReporterFrm::showEvent(QShowEvent* event) {
    TaFrm::showEvent(event);
    // The screen under the pointer is used, falling back to the primary screen. With no screen at
    // all, the window keeps its position.
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // Placement works in screen-relative coordinates, so the screen's origin is subtracted here
    // and added back when moving. The frame size is used so the title bar is counted.
    const QRect placed = Placement(QCursor::pos() - area.topLeft(), frameGeometry().size(), area.size());
    move(placed.topLeft() + area.topLeft());
}
