// Errors of the data-access layer.  No call of the layer throws: a failing
// call returns false (or a null object) and leaves the error in Err(), the
// layer's counterpart of VB's Err object, with the database engine's error
// number and text that the system's code tests for (3021 no current record,
// 3022 duplicate key, 3265 item not in collection, 3343 unrecognised format...).
// Err() keeps its error until the next failing call or Clear(), as VB's does.
#pragma once
#include "platform/export.h"
#include <QString>
#include <cstdint>

namespace orvale::platform::dao {

// Error numbers of the database engine that callers test.
namespace jet {
// The run-time's own "Permission denied" (error 70): a file the account may
// not read or change, which the engine's numbers have no word for.
inline constexpr int32_t PermissionDenied = 70;
inline constexpr int32_t InvalidArgument = 3001;
inline constexpr int32_t TableExists = 3010;
inline constexpr int32_t ObjectNotFound = 3011;
inline constexpr int32_t NoCurrentIndex = 3019;
inline constexpr int32_t UpdateWithoutEdit = 3020;
inline constexpr int32_t NoCurrentRecord = 3021;
inline constexpr int32_t DuplicateKey = 3022;
inline constexpr int32_t FileNotFound = 3024;
inline constexpr int32_t ReadOnly = 3027;
inline constexpr int32_t NoTransaction = 3034;
inline constexpr int32_t DiskError = 3043;
inline constexpr int32_t InvalidPath = 3044;
inline constexpr int32_t FileInUse = 3045;
inline constexpr int32_t CannotOpenFile = 3051;
inline constexpr int32_t NullInIndex = 3058;
inline constexpr int32_t TooFewParameters = 3061;
inline constexpr int32_t CannotExecuteSelect = 3065;
inline constexpr int32_t UnknownName = 3070;
inline constexpr int32_t SyntaxError = 3075;
inline constexpr int32_t TableNotFound = 3078;
inline constexpr int32_t SqlSyntaxError = 3129;
inline constexpr int32_t CharactersAfterEnd = 3142;
inline constexpr int32_t FieldTooSmall = 3163;
inline constexpr int32_t FieldNotUpdatable = 3164;
inline constexpr int32_t RecordDeleted = 3167;
inline constexpr int32_t FieldDefinedTwice = 3191;
inline constexpr int32_t DataChanged = 3197;
inline constexpr int32_t DatabaseExists = 3204;
inline constexpr int32_t LockedTable = 3211;
inline constexpr int32_t Locked = 3218;
inline constexpr int32_t InvalidOperation = 3219;
inline constexpr int32_t NotSupported = 3251;
inline constexpr int32_t NoFieldDefined = 3264;
inline constexpr int32_t NotInCollection = 3265;
inline constexpr int32_t IndexExists = 3284;
inline constexpr int32_t FieldRequired = 3314;
inline constexpr int32_t ZeroLengthText = 3315;
inline constexpr int32_t UnrecognisedFormat = 3343;
inline constexpr int32_t NumericOverflow = 3349;
inline constexpr int32_t AlreadyOpen = 3356;
inline constexpr int32_t ObjectInvalid = 3420;
inline constexpr int32_t ConversionError = 3421;
inline constexpr int32_t InvalidBookmark = 3159;
} // namespace jet

struct ORVALE_PLATFORM_EXPORT Error {
    int32_t Number = 0;
    QString Description;

    void Clear() { Number = 0; Description.clear(); }
    explicit operator bool() const { return Number != 0; }
};

// The error of the latest failing call of the layer on this thread.
ORVALE_PLATFORM_EXPORT Error& Err();

// The engine's text of an error number; `name` fills its placeholder (a field,
// table or file name) where the text has one.
ORVALE_PLATFORM_EXPORT QString ErrorText(int32_t number, const QString& name = {});

// Sets Err() and returns false, so that a failing step reads `return Fail(...)`.
ORVALE_PLATFORM_EXPORT bool Fail(int32_t number, const QString& name = {});
ORVALE_PLATFORM_EXPORT bool FailWithText(int32_t number, const QString& description);

} // namespace orvale::platform::dao
