#pragma once
// How the message view shows a part's bytes: the content page its kind and
// bytes call for, with the text, HTML, picture or caption that page shows.
// Widget-free; the bytes come from the phone and are not trusted, so bytes
// that give no picture show as empty.

#include <QByteArray>
#include <QImage>
#include <QString>

// The pages of the content pane, in the pane's order.
enum TContentPage : int {
    cpText = 0,
    cpHTML = 1,
    cpImage = 2,
    cpSound = 3,
    cpUnknown = 4,
    cpGifAnimation = 5,
};

// Part kinds of a part's MIME type, as the message service numbers them.
enum TMimePartKind : int {
    mpkText = 3,
    mpkHTML = 4,
    mpkGIF = 7,
    mpkJPEG = 8,
    mpkTIFF = 9,
    mpkPNG = 10,
    mpkBMP = 12,
    mpkWave = 13,
    mpkMIDI = 14,
    mpkAMR = 15,
    mpkAWB = 16,
    mpkMP3 = 17,
    mpkAVI = 22,
    mpkRingingTone = 23,
    mpk3GPP = 24,
    mpkInstallation = 25,
};

struct TPartContent
{
    TContentPage Page = cpUnknown;
    // The text page's text, the HTML page's document, the unknown page's
    // caption.
    QString Text;
    // The unknown page's caption as its source text, to say it again in
    // another language.
    const char *Caption = nullptr;
    // The picture page's picture.
    QImage Picture;
};

TPartContent PartContentOf(int partKind, const QByteArray &bytes);

// Sounds and videos, which the content bar plays.
bool IsPlayablePartKind(int partKind);
// The extension a played part's temporary copy takes (".amr", ...), by its
// kind; empty for kinds the desktop is not handed.
QString PlayedPartExtension(int partKind);
