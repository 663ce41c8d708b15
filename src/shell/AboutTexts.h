#pragma once
// The product texts that the About window and the known-phones page show in
// the same words: the product and platform labels, the version line, the
// maker's links and the fixed notices, as mini-HTML for THTMLLabel.

#include <QString>

// The product name followed by " ®".
QString ProductLabelText();
// "for Symbian OS smartphones", translated.
QString PlatformLabelText();
// One centred paragraph: "Version: " and the program file's version in bold.
QString VersionLabelHtml();
// One centred bold paragraph with a link to each address, each showing its
// own address, separated by a line break and followed by one.
QString WebLinksHtml(const QString &baseUrl, const QString &supportUrl);
// The maker's notice, its name a link to `baseUrl`.
QString NoticeHtml(const QString &baseUrl);
// The fixed legal notice.
QString WarningHtml();
