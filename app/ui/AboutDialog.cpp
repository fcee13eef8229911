/*
 * Builds the About dialog with the program's logo, title, support link and version. The support
 * address comes from Options.ini when it is an http or https address with a host, otherwise from
 * the built-in mail address. Clicking the link goes through openSupport, which opens only that
 * built-in address or a web address, so the label's text cannot launch anything else.
 */
#include "AboutDialog.h"

#include "Logo.h"
#include "Utils_prog.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVersionNumber>

namespace kes::ui {

QString TAboutBox::GetBuildInfoAsString()
{
    // The build version has four numbers; the build number is not shown.
    const QVersionNumber v = QVersionNumber::fromString(QStringLiteral(KESTROLAN_VERSION));
    return QStringLiteral("%1.%2.%3").arg(v.majorVersion()).arg(v.minorVersion()).arg(v.microVersion());
}

namespace {
const QString DefaultSupport = QStringLiteral("mailto:pomoc@kestrolan.pl");

// Options.ini can be edited by anyone: of what it names only a web page is opened, never a
// file or a program's URL scheme.
bool isWebAddress(const QString &text)
{
    // Strict mode makes a malformed text invalid instead of being repaired. A text without a host,
    // such as a file path, fails the host test.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
} // namespace

QString TAboutBox::supportAddress()
{
    // The support address may be set in Options.ini, section [About], key Support.
    const QString configured = ReadIni(QStringLiteral("About"), QStringLiteral("Support")).trimmed();
    return isWebAddress(configured) ? configured : DefaultSupport;
}

bool TAboutBox::openSupport(const QString &link)
{
    // The built-in mail address is the only link allowed that is not a web page; any other link is
    // refused before the desktop services are called.
    if (link != DefaultSupport && !isWebAddress(link))
        return false;
    return QDesktopServices::openUrl(QUrl(link.trimmed()));
}

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("O programie"));
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("ProgramIcon"));
    logo->setPixmap(programLogo(96));
    auto *title = new QLabel(QStringLiteral("Plan nawozowy i rejestr nawożenia azotem"), this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    title->setFont(f);
    auto *supportCaption = new QLabel(QStringLiteral("Pomoc techniczna:"), this);
    const QString address = supportAddress();
    QString shown = address;
    // The shown text drops "mailto:" so a mail address appears bare, while the link keeps its
    // scheme.
    shown.remove(QStringLiteral("mailto:"));
    // Both parts are HTML-escaped, so a configured address cannot add markup to the rich-text
    // label.
    auto *support = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), shown.toHtmlEscaped()), this);
    support->setObjectName(QStringLiteral("lbl_support"));
    support->setTextFormat(Qt::RichText);
    support->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label does not open links by itself; linkActivated sends them through openSupport's
    // check.
    support->setOpenExternalLinks(false);
    connect(support, &QLabel::linkActivated, this, [](const QString &link) { openSupport(link); });
    auto *version = new QLabel(QStringLiteral("Version: ") + GetBuildInfoAsString(), this);
    version->setObjectName(QStringLiteral("Version"));
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *text = new QVBoxLayout;
    text->addWidget(title);
    auto *supportRow = new QHBoxLayout;
    supportRow->addWidget(supportCaption);
    supportRow->addWidget(support);
    supportRow->addStretch();
    text->addLayout(supportRow);
    text->addWidget(version);
    text->addStretch();
    auto *top = new QHBoxLayout;
    top->addWidget(logo, 0, Qt::AlignTop);
    top->addLayout(text);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(ok, 0, Qt::AlignRight);
    // Here layout() is the main layout set above. SetFixedSize sizes the dialog to its contents
    // and keeps it from being resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize); // fixed-size dialog
}

} // namespace kes::ui
