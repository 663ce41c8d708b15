// Addresses come from settings or the address file and are escaped before
// they go into the markup: a stray "<" or quote must not change the label.

#include "shell/AboutTexts.h"

#include "link/core/ProductInfo.h"

#include <QCoreApplication>

namespace {

// The context of this file's texts in the language files.
struct AboutTexts
{
    Q_DECLARE_TR_FUNCTIONS(AboutTexts)
};

QString Link(const QString &address, const QString &text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped());
}

} // namespace

QString ProductLabelText()
{
    return GetProductName() + QStringLiteral(" \u00AE");
}

QString PlatformLabelText()
{
    return AboutTexts::tr("for Symbian OS smartphones");
}

QString VersionLabelHtml()
{
    return QStringLiteral("<P align=\"center\">") + AboutTexts::tr("Version: ") + QStringLiteral(" <b> ") + GetExeVersion()
           + QStringLiteral("</b></P>");
}

QString WebLinksHtml(const QString &baseUrl, const QString &supportUrl)
{
    return QStringLiteral("<P align=\"center\"><b>") + Link(baseUrl, baseUrl) + QStringLiteral("<br>")
           + Link(supportUrl, supportUrl) + QStringLiteral("<br></b></P>");
}

QString NoticeHtml(const QString &baseUrl)
{
    return QStringLiteral("<P align=\"center\">") + AboutTexts::tr("Copyright \u00A9 %1. All rights reserved.")
                                                          .arg(Link(baseUrl, QStringLiteral("Kestar Software")))
           + QStringLiteral("</P>");
}

QString WarningHtml()
{
    return QStringLiteral("<P align=\"center\">")
           + AboutTexts::tr("This program is protected by copyright law and international treaties. Unauthorized "
                "reproduction or distribution of this program, or any portion of it, may result in "
                "severe civil and criminal penalties.")
           + QStringLiteral("</P>");
}
