/*
 * Keeps the program's shared icons and the two bar switches. Icons are loaded from the resource
 * files named in kIconNames into a 16-pixel and a 32-pixel list, both indexed by TImages.
 * SetImageIndex stores an index on an action as a property and gives the action the small icon
 * when a TPubFrm exists; ImageIndex reads the index back. Instance returns the most recently
 * constructed TPubFrm until that object is destroyed.
 */
#include "PubFrm.h"

#include <QAction>
#include <QVariant>

namespace {

// Set by each constructor; cleared by a destructor only when it still points at that object.
TPubFrm* g_instance = nullptr;

constexpr char kImageIndexProperty[] = "ImageIndex";

// File names under the resources' icons folder, in the order of TImages.
constexpr const char* kIconNames[TImages::Count] = {
    "asset",      "accessories",   "repair",     "careitem", "carecord",   "change",
    "accident",   "accidentcount", "updatelog",  "parts",    "partinbill", "partinstail",
    "partustail", "partfix",       "partrepair", "window",   "company",    "operators",
    "coderights", "relogin",       "password",   "exit",     "notepad",    "calculator",
    "help",       "faq",           "readme",     "whatsnew", "website",    "email",
    "navpanel",   "taskbar"};

QList<QIcon> LoadIcons() {
    QList<QIcon> icons;
    // E.g. "asset" becomes ":/icons/asset.svg", at the index of TImages' first entry.
    for (const char* name : kIconNames)
        icons.append(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name))));
    return icons;
}

} // namespace

TImageList::TImageList(QSize size, QList<QIcon> icons) : m_size(size), m_icons(std::move(icons)) {}

QIcon TImageList::Icon(int index) const {
    // An out-of-range index, such as the -1 from ImageIndex, gives an empty icon rather than
    // failing.
    return index >= 0 && index < m_icons.size() ? m_icons[index] : QIcon();
}

QPixmap TImageList::Pixmap(int index) const {
    return Icon(index).pixmap(m_size);
}

void SetImageIndex(QAction* action, int index) {
    action->setProperty(kImageIndexProperty, index);
    // Without an instance only the property is stored, and the action gets no icon.
    if (const TPubFrm* pub = TPubFrm::Instance()) action->setIcon(pub->ImageList16().Icon(index));
}

int ImageIndex(const QAction* action) {
    const QVariant index = action ? action->property(kImageIndexProperty) : QVariant();
    // -1 for a null action or for one never given an index.
    return index.isValid() ? index.toInt() : -1;
}

TPubFrm::TPubFrm(QObject* parent)
    : QObject(parent), menuTreeAction1(new QAction(QStringLiteral("导航栏"), this)),
      mainTabAction1(new QAction(QStringLiteral("任务栏"), this)),
      m_images16(QSize(16, 16), LoadIcons()), m_images32(QSize(32, 32), LoadIcons()) {
    g_instance = this;
    menuTreeAction1->setObjectName(QStringLiteral("menuTreeAction1"));
    mainTabAction1->setObjectName(QStringLiteral("mainTabAction1"));
    menuTreeAction1->setCheckable(true);
    // The navigation panel starts on and the task bar off.
    menuTreeAction1->setChecked(true);
    mainTabAction1->setCheckable(true);
    SetImageIndex(menuTreeAction1, TImages::NavPanel);
    SetImageIndex(mainTabAction1, TImages::TaskBar);
    // A menu draws a checkable entry's picture instead of its check mark: the pictures stay on
    // the tool bar, so that 视图 shows which bars are on.
    menuTreeAction1->setIconVisibleInMenu(false);
    mainTabAction1->setIconVisibleInMenu(false);
}

TPubFrm::~TPubFrm() {
    if (g_instance == this) g_instance = nullptr;
}

TPubFrm* TPubFrm::Instance() {
    return g_instance;
}
