/*
 * Keeps at most one help window alive through a file-scope pointer. Show creates it on first use
 * and clears the pointer when the window is destroyed. Because WA_DeleteOnClose deletes the window
 * on close, Instance and CloseInstance see null again afterwards. Before each Show, the window is
 * moved under whatever modal dialog is active. Open looks the topic up as an HTML file in the
 * first help folder that exists, and otherwise shows a page naming the topic.
 */
#include "HelpWindow.h"

#include "data/jtLib.h"
#include "platform/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// Set by Show and reset to null by the destroyed connection made there, so a closed and deleted
// window is never reused.
THelpWindow* g_instance = nullptr;
}

THelpWindow::THelpWindow() : m_browser(new QTextBrowser(this)) {
    // Closing deletes the window; the destroyed handler then nulls g_instance, so the next Show
    // builds a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(ApplicationTitle() + QStringLiteral(" - 帮助"));
    auto* closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("btnClose"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 6, 8, 8);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_browser);
    layout->addLayout(buttons);
    m_browser->setOpenExternalLinks(true);
    resize(720, 560);
}

void THelpWindow::CloseInstance() {
    if (g_instance) g_instance->close();
}

void THelpWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Esc closes the window; Esc with any modifier goes on to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

THelpWindow* THelpWindow::Instance() {
    return g_instance;
}

QString THelpWindow::HelpFolder() {
    // Installed next to the program, or in the source tree's resources when run from a build.
    const QStringList candidates{ApplicationDir() + QStringLiteral("/help"),
                                 ApplicationDir() + QStringLiteral("/../share/lanyue/help"),
                                 QStringLiteral(LANYUE_SOURCE_DIR "/resources/help")};
    // The first candidate that is a directory wins; when none is, the empty string tells Open
    // there is no help folder.
    for (const QString& candidate : candidates) {
        if (QFileInfo(candidate).isDir()) return QDir(candidate).absolutePath();
    }
    return QString();
}

void THelpWindow::Show(const QString& topic) {
    if (!g_instance) {
        g_instance = new THelpWindow;
        QObject::connect(g_instance, &QObject::destroyed, [] { g_instance = nullptr; });
    }
    // A window outside the dialog that waits for its answer takes no input: the help opened
    // from a dialog belongs to it, and goes with it.
    QWidget* owner = QApplication::activeModalWidget();
    // Reparents only when the active modal widget changed (null makes it top-level again).
    // setParent with Qt::Window resets the position and hides the widget, so the geometry is saved
    // and put back and show() below makes it visible again.
    if (g_instance->parentWidget() != owner) {
        const QRect placed = g_instance->geometry();
        g_instance->setParent(owner, Qt::Window);
        g_instance->setGeometry(placed);
    }
    g_instance->Open(topic);
    g_instance->show();
    g_instance->raise();
}

void THelpWindow::Open(const QString& topic) {
    m_topic = topic;
    // For topic "assets" this is "<folder>/assets.html". With an empty folder QDir("") means the
    // current directory, which is why the emptiness check below is also needed.
    const QString file = QDir(HelpFolder()).filePath(topic + QStringLiteral(".html"));
    if (!HelpFolder().isEmpty() && QFileInfo::exists(file)) {
        m_browser->setSource(QUrl::fromLocalFile(file));
        return;
    }
    // The topic is HTML-escaped because it goes into markup.
    m_browser->setHtml(QStringLiteral("<h3>%1</h3><p>此主题（%2）还没有帮助内容。</p>")
                           .arg(ApplicationTitle(), topic.toHtmlEscaped()));
}

QString THelpWindow::Text() const {
    return m_browser->toPlainText();
}
