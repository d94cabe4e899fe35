/*
 * A dialog adds or changes one document row of a machine in a TDocumentSet. The constructor shows
 * the machine's profile above the form that CreateInputs builds. It then either seeds today's date
 * or copies the set's current row into the inputs. The path edit drives the file preview, and a
 * typed or picked path sets m_fileChosen. KeepsStoredFile uses that flag to decide whether Save
 * reads a new file or leaves the stored bytes. accept runs Save; on an Exception it cancels the
 * set's edits, shows the error and keeps the dialog open.
 */
#include "DocumentEditorFrm.h"

#include "AssetsSet.h"
#include "AstProfile.h"
#include "AttachmentFiles.h"
#include "DocumentSet.h"
#include "admin/KeyValue.h"
#include "data/jtLib.h"
#include "platform/Exceptions.h"
#include "ui/ListParts.h"
#include "ui/jtComboBox.h"
#include "ui/jtCtrls.h"
#include "ui/jtDateTimePicker.h"
#include "ui/jtEdit.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Pick-list ids handed to PickListCombo for the subject and handman combos.
constexpr int kSubjectList = 103;
constexpr int kHandmanList = 114;

} // namespace

TDocumentEditorFrm::TDocumentEditorFrm(TDocumentSet& set, bool isNew, int assetId, QWidget* parent)
    : TADlgFrm(parent), m_set(set), m_isNew(isNew), m_assetId(assetId),
      m_profile(new TAstProfile(Body())) {
    setWindowTitle(isNew ? QStringLiteral("设备文档.添加") : QStringLiteral("设备文档.修改"));
    setObjectName(QStringLiteral("DocumentEditorFrm"));
    TAssetData asset;
    m_profile->ShowAsset(assetId, asset);
    m_profile->setFixedHeight(150);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_profile);
    layout->addWidget(CreateInputs(), 1);
    // A new document starts dated today; an existing one shows its stored values instead.
    if (isNew)
        m_date->SetAsDate(QDate::currentDate());
    else
        ShowCurrent();
    resize(520, 520);
}

QWidget* TDocumentEditorFrm::CreateInputs() {
    auto* box = new QWidget(Body());
    m_date = new TjtDateTimePicker(box);
    m_date->setObjectName(QStringLiteral("GetDate"));
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_subject = PickListCombo(QStringLiteral("Subject"), kSubjectList, 50, box);
    m_path = new TjtEdit(box);
    m_path->setObjectName(QStringLiteral("FileName"));
    m_path->setMaxLength(250);
    m_pathButton = new QToolButton(box);
    m_pathButton->setText(QStringLiteral("..."));
    m_file = new QListWidget(box);
    m_file->setObjectName(QStringLiteral("FileView"));
    m_file->setViewMode(QListView::IconMode);
    m_file->setFixedHeight(72);
    m_handman = PickListCombo(QStringLiteral("Handman"), kHandmanList, 20, box);
    m_remarks = new QPlainTextEdit(box);
    m_remarks->setObjectName(QStringLiteral("Remarks"));
    InstallFocusColour(m_remarks);

    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(1);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_pathButton);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(0, 4, 0, 0);
    form->addRow(QStringLiteral("获得日期"), m_date);
    form->addRow(QStringLiteral("文档类别"), m_subject);
    form->addRow(QStringLiteral("文件地址"), pathRow);
    form->addRow(QString(), m_file);
    form->addRow(QStringLiteral("经办人"), m_handman);
    form->addRow(QStringLiteral("备注"), m_remarks);

    connect(m_pathButton, &QToolButton::clicked, this, &TDocumentEditorFrm::PathClick);
    // textChanged also fires for setText from code, so ShowPath refreshes the preview too.
    // textEdited fires only for typing, so a stored path loaded by ShowCurrent does not count as a
    // chosen file.
    connect(m_path, &QLineEdit::textChanged, this, &TDocumentEditorFrm::ShowFile);
    connect(m_path, &QLineEdit::textEdited, this, [this] { m_fileChosen = true; });
    connect(m_file, &QListWidget::itemDoubleClicked, this,
            [this] { OpenAttachment(m_path->text()); });
    return box;
}

void TDocumentEditorFrm::ShowCurrent() {
    m_date->SetAsDateTime(m_set.GetDateFld->Value());
    m_subject->setEditText(m_set.SubjectFld->AsString());
    // A stored path that no longer exists on this computer shows as an empty path.
    ShowPath(m_set.FileNameFld->AsString());
    m_handman->setEditText(m_set.HandmanFld->AsString());
    m_remarks->setPlainText(m_set.RemarksFld->AsString());
}

void TDocumentEditorFrm::ShowPath(const QString& path) {
    m_path->setText(!path.isEmpty() && QFileInfo::exists(path) ? path : QString());
}

void TDocumentEditorFrm::SetPath(const QString& path) {
    ShowPath(path);
    // The file counts as chosen even when the path does not exist and is shown empty; Save then
    // writes the empty path.
    m_fileChosen = true;
}

// Changing the remarks must not swap the stored bytes for whatever file now lies at the old
// path, nor fail because that file is gone.
bool TDocumentEditorFrm::KeepsStoredFile() const {
    // The stored bytes are kept only when editing, when no path was picked or typed, and when the
    // row already holds bytes. An existing row with no bytes reads the shown path again.
    return !m_isNew && !m_fileChosen && !m_set.FileDataFld->AsBytes().isEmpty();
}

void TDocumentEditorFrm::PathClick() {
    const QString path = ChooseDocumentFile(this, m_path->text());
    // An empty result from the chooser leaves the path and the chosen flag unchanged.
    if (!path.isEmpty()) SetPath(path);
}

void TDocumentEditorFrm::ShowFile() {
    m_file->clear();
    const QFileInfo file(m_path->text());
    // Only an existing regular file gets a preview item; an empty path or a directory leaves the
    // list empty.
    if (m_path->text().isEmpty() || !file.isFile()) return;
    m_file->addItem(new QListWidgetItem(QFileIconProvider().icon(file), file.fileName()));
}

void TDocumentEditorFrm::Save() {
    const bool keep = KeepsStoredFile();
    // The file is read before the set is put into append or edit state.
    const QByteArray bytes = keep ? QByteArray() : ReadAttachment(m_path->text());
    DataSet& data = m_set.Query();
    // An inactive query is created empty so that Append works on a set never opened.
    if (!data.Active()) data.CreateDataSet();
    if (m_isNew) {
        data.Append();
        // Only a new row gets its owning machine; an edited row keeps its EqiId.
        m_set.EqiIdFld->SetAsInteger(m_assetId);
    } else {
        data.Edit();
    }
    const QVariant date = m_date->AsDate();
    // The date is stored as midnight of that day; an invalid date is stored as null.
    m_set.GetDateFld->SetValue(date.isValid() ? QVariant(date.toDate().startOfDay()) : QVariant());
    m_set.SubjectFld->SetAsString(m_subject->currentText());
    if (!keep) {
        m_set.FileNameFld->SetAsString(m_path->text());
        m_set.FileDataFld->SetAsBytes(bytes);
    }
    m_set.HandmanFld->SetAsString(m_handman->currentText());
    m_set.RemarksFld->SetAsString(m_remarks->toPlainText());
    // Only a document deleted at another workstation updates no row.
    if (!m_set.Save()) throw Exception(QStringLiteral("保存失败, 该文档已被删除."));
}

void TDocumentEditorFrm::accept() {
    try {
        Save();
    } catch (const Exception& e) {
        // The pending append or edit is dropped before the error is shown, and returning here
        // keeps the dialog open.
        m_set.CancelEdits();
        ShowError(e);
        return;
    }
    TADlgFrm::accept();
}
