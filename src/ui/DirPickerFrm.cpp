/*
 * Lets the user pick a directory. A combo lists the mounted volume roots, and a list shows the
 * open directory's chain of ancestors (open-folder icons, indented two spaces per level) followed
 * by its subdirectories (closed-folder icons). Each list item keeps its full path in Qt::UserRole.
 * The label below shows the current item's path, and Directory returns that label. Choosing a
 * drive or double-clicking an item reopens the list at that path. PickDirectory runs the picker as
 * a modal dialog.
 */
#include "DirPickerFrm.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Takes the roots of valid, ready volumes once each and adds QDir::rootPath if it is missing, so
// the combo is never empty. Sorting keeps the drive order alphabetical.
QStringList DriveRoots() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    if (!roots.contains(QDir::rootPath())) roots << QDir::rootPath();
    roots.sort();
    return roots;
}

} // namespace

TDirPickerFrm::TDirPickerFrm(QWidget* parent)
    : TADlgFrm(parent), cbDrive1(new QComboBox), lstDir1(new QListWidget), lblDir1(new QLabel) {
    setWindowTitle(QStringLiteral("选择目录"));
    setObjectName(QStringLiteral("DirPickerFrm"));
    cbDrive1->addItems(DriveRoots());
    lstDir1->setMinimumSize(300, 240);
    lblDir1->setWordWrap(true);
    auto* layout = new QVBoxLayout(Body());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("请选择备份目录")));
    layout->addWidget(cbDrive1);
    layout->addWidget(lstDir1, 1);
    layout->addWidget(lblDir1);
    connect(cbDrive1, &QComboBox::textActivated, this, &TDirPickerFrm::OpenDirectory);
    connect(lstDir1, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { ItemChanged(item); });
    connect(lstDir1, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { OpenDirectory(item->data(Qt::UserRole).toString()); });
    // Chooses the volume holding the home directory, then opens that volume's root rather than the
    // home directory itself.
    SelectDrive(QDir::homePath());
    OpenDirectory(cbDrive1->currentText());
}

// Example with roots "/" and "/home": the path "/home/u" lies under both, so "/home" wins as the
// longer root. "/homeX" only matches "/", because the test adds a trailing slash to "/home". When
// no root matches, the current drive stays.
void TDirPickerFrm::SelectDrive(const QString& path) {
    // The drive is the mounted volume with the longest root the path lies under.
    int best = -1;
    for (int i = 0; i < cbDrive1->count(); ++i) {
        const QString root = cbDrive1->itemText(i);
        const bool under =
            path == root || path.startsWith(root.endsWith(u'/') ? root : root + u'/');
        if (under && (best < 0 || root.size() > cbDrive1->itemText(best).size())) best = i;
    }
    if (best >= 0) cbDrive1->setCurrentIndex(best);
}

// Example: opening "/a/b" gives the chain "/", "/a", "/a/b", shown as "/", "  a" and "    b". Its
// children follow with six leading spaces. The last chain item is the open directory, and it
// becomes current.
void TDirPickerFrm::OpenDirectory(const QString& path) {
    const QString open = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QStringList chain;
    for (QDir dir(open);;) {
        chain.prepend(dir.absolutePath());
        // The loop ends at the root, or when cdUp fails, so the walk up cannot loop forever.
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    const QIcon opened = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    lstDir1->clear();
    QListWidgetItem* current = nullptr;
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString name = depth == 0 ? chain[depth] : QFileInfo(chain[depth]).fileName();
        current = new QListWidgetItem(opened, QString(depth * 2, u' ') + name, lstDir1);
        current->setData(Qt::UserRole, chain[depth]);
    }
    const QString indent(int(chain.size()) * 2, u' ');
    const QDir dir(open);
    for (const QString& child :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(closed, indent + child, lstDir1);
        item->setData(Qt::UserRole, dir.filePath(child));
    }
    // ItemChanged is also called directly, so the label always shows the open directory after a
    // rebuild.
    lstDir1->setCurrentItem(current);
    ItemChanged(current);
}

void TDirPickerFrm::ItemChanged(QListWidgetItem* item) {
    if (item) lblDir1->setText(item->data(Qt::UserRole).toString());
}

// An empty path or a path that is not a directory leaves the view untouched. Otherwise the drive
// is chosen first, so the combo matches the opened path.
bool TDirPickerFrm::SelectDirectory(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isDir()) return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    SelectDrive(absolute);
    OpenDirectory(absolute);
    return true;
}

QString TDirPickerFrm::Directory() const {
    return lblDir1->text();
}

// When the initial path is not a directory, the picker starts at the home volume's root. A
// cancelled dialog hands back the initial value unchanged.
QString PickDirectory(const QString& initial, QWidget* parent) {
    TDirPickerFrm picker(parent);
    picker.SelectDirectory(initial);
    if (picker.exec() != QDialog::Accepted) return initial;
    return picker.Directory();
}
