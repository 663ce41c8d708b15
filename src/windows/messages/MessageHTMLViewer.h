#pragma once
// The view of a message's HTML part. The HTML comes from outside: it loads
// nothing it names (no picture, style sheet or other file, local or on the
// network) and follows no link, so showing a message reaches nothing beyond
// the message. The refusal sits in the view's document as well, since a
// document on its own reads local files a view does not give it. The view
// counts what it was asked for, which tests read.

#include <QTextBrowser>

class TMessageHTMLViewer : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TMessageHTMLViewer(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;
    int RefusedResources() const { return refused_; }

private:
    friend class TMessageHTMLDocument;
    int refused_ = 0;
};
