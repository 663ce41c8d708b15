// The model numbers are the ones the phones' system service reports; several
// numbers of one model (regional variants) share an index.

#include "shell/ModelPictures.h"

#include <QHash>
#include <QString>

namespace {

// The drawings built into the shell library, one per phone family.
enum TModelFamily { mfClassic, mfSlider, mfTouch, mfCommunicator, mfGameDeck };

struct TModelPicture
{
    TModelFamily Family;
    QList<qint32> ModelNumbers;
};

// By index.
const TModelPicture ModelPictures[ModelImageCount] = {
    {mfClassic, {3600, 3650}}, // 0
    {mfSlider, {7650}},
    {mfTouch, {800}},
    {mfGameDeck, {666}},
    {mfClassic, {6600, 6620}},
    {mfTouch, {900}}, // 5
    {mfClassic, {3620, 3660}},
    {mfClassic, {1}},
    {mfCommunicator, {7700}},
    {mfClassic, {7610}},
    {mfGameDeck, {667}}, // 10
    {mfClassic, {6260}},
    {mfClassic, {6630, 6638}},
    {mfClassic, {6670}},
    {mfTouch, {910}},
    {mfTouch, {1000}}, // 15
    {mfClassic, {30}},
    {mfClassic, {2}},
    {mfClassic, {700}},
    {mfCommunicator, {9300}},
    {mfCommunicator, {9500}}, // 20
    {mfTouch, {925}},
    {mfClassic, {3230}},
    {mfClassic, {6680}},
    {mfCommunicator, {7710}},
    {mfClassic, {6681}}, // 25
    {mfClassic, {70}},
    {mfSlider, {71}},
    {mfSlider, {90}},
    {mfClassic, {720}},
    {mfClassic, {730}}, // 30
    {mfClassic, {72}},
    {mfSlider, {91}},
    {mfSlider, {80}},
    {mfClassic, {160}},
    {mfCommunicator, {161}}, // 35
    {mfCommunicator, {170}},
    {mfClassic, {3250}},
    {mfClassic, {150}},
    {mfSlider, {92}},
    {mfSlider, {93}}, // 40
    {mfClassic, {73}},
    {mfTouch, {990}},
    {mfTouch, {600, 608}},
    {mfTouch, {950, 958}},
    {mfSlider, {6110}}, // 45
    {mfClassic, {6120}},
    {mfClassic, {5700}},
    {mfClassic, {10008}},
    {mfSlider, {81}},
    {mfSlider, {95}}, // 50
    {mfClassic, {293}},
    {mfClassic, {77}},
    {mfSlider, {76}},
    {mfSlider, {75}},
    {mfCommunicator, {190}}, // 55
    {mfSlider, {165}},
    {mfCommunicator, {162}},
    {mfClassic, {11}},
};

QString FamilyResource(TModelFamily family)
{
    switch (family) {
    case mfClassic: return QStringLiteral(":/Models/Classic.png");
    case mfSlider: return QStringLiteral(":/Models/Slider.png");
    case mfTouch: return QStringLiteral(":/Models/Touch.png");
    case mfCommunicator: return QStringLiteral(":/Models/Communicator.png");
    case mfGameDeck: return QStringLiteral(":/Models/GameDeck.png");
    }
    return {};
}

QHash<qint32, int> IndexByModelNumber()
{
    QHash<qint32, int> indexes;
    for (int i = 0; i < ModelImageCount; ++i) {
        for (qint32 number : ModelPictures[i].ModelNumbers)
            indexes.insert(number, i);
    }
    return indexes;
}

} // namespace

int ModelImageIndex(qint32 modelNumber)
{
    static const QHash<qint32, int> indexes = IndexByModelNumber();
    return indexes.value(modelNumber, -1);
}

const QList<QPixmap> &ModelsImageList()
{
    // Kept to the end of the process: pixmaps must not be freed after the
    // application object is gone.
    static const QList<QPixmap> *pictures = [] {
        auto *list = new QList<QPixmap>;
        QHash<int, QPixmap> families;
        for (const TModelPicture &model : ModelPictures) {
            if (!families.contains(model.Family)) {
                QPixmap picture(FamilyResource(model.Family));
                // A missing drawing still gives a picture of the list's size,
                // so that every row of the grid keeps its height.
                if (picture.isNull()) {
                    picture = QPixmap(ModelImageWidth, ModelImageHeight);
                    picture.fill(Qt::transparent);
                }
                families.insert(model.Family, picture);
            }
            list->append(families.value(model.Family));
        }
        return list;
    }();
    return *pictures;
}
