#pragma once
// The phone model tables and the capability predicates on the model number.
// Everything that differs between phone models is decided from one integer,
// the model number: the tables turn what the agent reports about a phone (its
// product code or its machine UID) into a display name and that number, and
// the predicates answer what a model can do. Constant data, pure functions,
// safe from any thread.
//
// Model numbers: Nokia phones carry their number (7650, 6600), N-series phones
// the number of their name (70 for N70, 293 for N93i), E-series phones 100
// plus theirs (150 for E50), the N-Gage 666 and the N-Gage QD 667, other
// makers numbers of their own (800 P800, 11 P1i/P1c, 1 SX1, 2 Sendo X,
// 801 X800, 10008 MOTORIZR Z8). 0 means unknown.

#include <QAnyStringView>
#include <QString>

// Builds the lookup index now; the first look-up builds it otherwise.
void InitModelTables();

// ---- Table lookups (product codes compare without regard to letter case) ----

// The display name of a product code ("NHL-8" -> "Nokia 3650"); empty when unlisted.
QString ProductCodeToDisplayName(QAnyStringView productCode);
// The model table's value text of a product code as it stands ("RM-302" ->
// "5700b"); empty when unlisted.
QString ProductCodeToModelValue(QAnyStringView productCode);
// True with the number when the code is listed with a value that is a number.
bool TryProductCodeToModelNumber(QAnyStringView productCode, int &modelNumber);
// The model number of a product code; 0 when unlisted or not a number.
int ProductCodeToModelNumber(QAnyStringView productCode);

// The machine-UID table's key of a UID: "0x" and 8 upper-case hex digits.
QString MachineUIDKey(quint32 uid);
// True with the number when the machine UID (the GetMachineUID reply) is listed.
bool TryMachineUIDToModelNumber(quint32 uid, int &modelNumber);
// The model number of a machine UID; 0 when unlisted.
int MachineUIDToModelNumber(quint32 uid);

// The first product code of the model table whose value is the model number
// in decimal (80 -> "RM-91"); empty when none.
QString ModelNumberToProductCode(int modelNumber);

// ---- Makers and families ----

bool IsSonyEricssonModel(int model);
// The Nokia models of the tables (but 6121 and 6708), the SX1 and the Samsung D7xx.
bool IsNokiaPlatformModel(int model);
bool ModelIsNot7650(int model);
bool IsNotModel7650(int model);
bool IsPanasonicModel(int model);
bool IsMotorolaModel(int model);
bool IsBenQModel(int model);
bool IsSamsungModel(int model);

// ---- Platform generations ----

bool IsGeneration1Model(int model);
bool IsGeneration2Model(int model);
bool IsGeneration3Model(int model);
// Generation-3 models with the later contact field-type ranges (6121 included,
// although it is in no generation set).
bool IsLateGeneration3Model(int model);
// 1, 2 or 3 by the three sets above tested in order; 0 for none.
int GetModelGeneration(int model);

// ---- Single models and model groups ----

bool IsModel9300Or9500(int model);
bool IsModel7700Or7710(int model);
bool IsModel9x00Or77x0(int model);
// Sony Ericsson, Motorola or BenQ.
bool IsUIQModel(int model);
bool IsUIQ3Model(int model);
// 0 when not UIQ, 3 for UIQ 3, else 2.
int GetUIQVersion(int model);
bool IsModelN70N72N90(int model);
bool IsModelP9xx(int model);
// Generation 3 or UIQ 3.
bool IsSymbian9Model(int model);

// ---- What a model supports ----

bool SupportsProfiles(int model);
// 2 for UIQ; 0 for a generation-1 model that is not Panasonic; else 1.
int GetModelPlatformClass(int model);
bool SupportsCallLog(int model);
bool SupportsCalendar(int model);
bool UsesNewCalendarCommands(int model);
bool SupportsToDo(int model);
bool SupportsApplications(int model);
// 1 for UIQ models other than Motorola (speed dials from position 1), else 2.
int GetPhonebookKind(int model);
bool IsModelWithContactFieldSetA(int model);
bool IsModelWithContactFieldSetB(int model);
// Whether the contacts service keeps a caller group the phone reports.
bool ModelAcceptsCallerGroup(int model, int groupId);
