/*
 * Builds the modal about box: a title in a larger bold font, then a form with edition, product
 * code, program folder, data source, website and mail. Below that is a row with the user-info and
 * OK buttons. Website and mail come from TFeedbackSettings, so cfg.ini decides them. Execute shows
 * the box modally and destroys it on return.
 */
#include "AboutFrm.h"

#include "Httper.h"
#include "ProductInfo.h"
#include "admin/Operator.h"
#include "data/Database.h"
#include "data/jtLib.h"
#include "platform/AppPaths.h"
#include "ui/ADlgFrm.h"
#include "ui/CompanyInfoFrm.h"

#include <QDesktopServices>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A label whose text is a link; the link opens with the desktop's program for it.
QLabel* LinkLabel(const QString& url, const QString& text, QWidget* parent) {
    // Both the URL and the text are HTML-escaped, so characters such as & or a quote cannot break
    // the anchor markup.
    auto* label = new QLabel(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped()), parent);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Clicks go straight to the desktop's handler for the link, so no linkActivated slot is
    // needed.
    label->setOpenExternalLinks(true);
    return label;
}

} // namespace

TaboutFrm::TaboutFrm(QWidget* parent) : TaFrm(parent) {
    setObjectName(QStringLiteral("aboutFrm"));
    setWindowTitle(QStringLiteral("关于..."));
    const TFeedbackSettings settings = TFeedbackSettings::Load();
    auto* title = new QLabel(ApplicationTitle(), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);

    auto* form = new QFormLayout;
    const QString edition = QStringLiteral("%1 %2").arg(ProductEdition(), QString());
    form->addRow(QStringLiteral("版本:"), new QLabel(edition, this));
    form->addRow(QStringLiteral("产品代码:"), new QLabel(ProductCode(), this));
    // The link target is the folder as a file URL, while the text shows the plain local path.
    lblFolder1 = LinkLabel(QUrl::fromLocalFile(ApplicationDir()).toString(), ApplicationDir(), this);
    form->addRow(QStringLiteral("程序目录:"), lblFolder1);
    lblSource1 = new QLabel(DB.GetDataSource(), this);
    // Wrapping keeps a long connection description inside the dialog's width.
    lblSource1->setWordWrap(true);
    form->addRow(QStringLiteral("数据源:"), lblSource1);
    form->addRow(QStringLiteral("网站:"), LinkLabel(settings.Website, settings.Website, this));
    form->addRow(QStringLiteral("电子邮件:"),
                 LinkLabel(QStringLiteral("mailto:") + settings.Mail, settings.Mail, this));

    btnUser1 = new QPushButton(QStringLiteral("用户信息"), this);
    // The company editor's first argument is true for an operator without right 10000.
    connect(btnUser1, &QPushButton::clicked, this,
            [this] { TCompanyInfoFrm::Edit(!CurrentOperator.HasRight(10000), this); });
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(ButtonRow({btnUser1, ok}));
    resize(480, 300);
}

void TaboutFrm::Execute(QWidget* parent) {
    TaboutFrm about(parent);
    about.exec();
}
