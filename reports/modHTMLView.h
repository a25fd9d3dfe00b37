// The web detail view: the contact as an HTML page in tmpView.html in the program folder, shown in
// a QTextBrowser. The browser runs no scripts; a clicked link opens only through the Launcher, and
// only as an http(s) or mailto address.
#pragma once

#include "ContactRecord.h"

#include <QString>
#include <QUrl>

class QTextBrowser;

namespace tovik {

// Writes the page and shows it in web (web may be null: the page is still written).
void ShowContactAsHTML(const ContactRecord& contact, QTextBrowser* web);
// One table row; "" when the value is blank. Label and value are placed as given (already markup).
QString FormatHTMLRow(const QString& label, const QString& value, const QString& fontTag);
// "<font face="name" size=n>" for the display font.
QString HTMLFontTag(const QString& fontName, const QString& fontSize);
// 1 to 6 by the number at the start of the size text: below 8, 10, 13, 16, 20 and above.
int HTMLFontSizeDigit(const QString& fontSize);
// Contact text as HTML text or attribute value: & < > " and ' become character references.
QString HTMLEscape(const QString& text);

// A web address as it may open: http(s) only (http:// is added when it has no scheme), read as a
// browser's address bar reads it: tabs and line breaks dropped, "\" taken as "/" before the query, the
// web site ending at the first of / \ ? #, and what an address cannot hold raw percent-encoded. A
// refused address has an empty url and the reason, for the user, in terms of what was typed: "Only
// http and https web addresses can be visited", "The web address names no web site", "The web address
// is not valid: " and what is wrong.
struct WebAddress {
    QUrl url;
    QString refusal;
};
WebAddress CheckWebAddress(const QString& address);

// The address a link may open, or an empty URL: a web address as CheckWebAddress gives it, a mail
// address as a percent-encoded mailto:.
QUrl SafeWebUrl(const QString& address);
QUrl SafeMailUrl(const QString& address);
// The link markup for the address, or the address as escaped text when it may not be a link.
QString HTMLWebLink(const QString& address);
QString HTMLMailLink(const QString& address);

// Lets the browser open no link itself: clicks go to OpenWebViewLink.
void PrepareWebView(QTextBrowser* web);
// A clicked link: web and mail addresses through the Launcher, local HTML pages in the view itself,
// anything else ignored. True when something was opened.
bool OpenWebViewLink(QTextBrowser* web, const QUrl& link);

} // namespace tovik
