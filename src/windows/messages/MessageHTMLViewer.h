#pragma once
// The view of a message's HTML part. The HTML comes from outside: it loads
// nothing it names (no picture, style sheet or other file, local or on the
// network) and follows no link, so showing a message reaches nothing beyond
// the message. It counts what it was asked for, which tests read.

#include <QTextBrowser>

class TMessageHTMLViewer : public QTextBrowser
{
    Q_OBJECT
public:
    explicit TMessageHTMLViewer(QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;
    int RefusedResources() const { return refused_; }

private:
    int refused_ = 0;
};
