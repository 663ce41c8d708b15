#include "shell/controls/WavPlayer.h"

#include <QCoreApplication>
#include <QtEndian>
#include <gtest/gtest.h>

// The desktop's output takes a sound, a replacement and a stop whether the
// machine has a sound device or not.
TEST(WavOutput, TheDesktopsOutputPlaysAndStopsWithoutASoundDevice)
{
    QByteArray wave("RIFF....WAVEfmt ", 16);
    wave.append(QByteArray(28, '\0'));
    qToLittleEndian<qint32>(36 + 80, wave.data() + 4);
    qToLittleEndian<qint32>(8000, wave.data() + 28);
    wave.append(QByteArray(80, '\x80'));
    const std::unique_ptr<IWavOutput> output = MakeMediaWavOutput();
    output->Play(wave);
    QCoreApplication::processEvents();
    output->Play(wave);
    output->Stop();
    SUCCEED();
}
