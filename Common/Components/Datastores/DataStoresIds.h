// Identifiers of the data structure library's type library, classes and
// interfaces, kept for scripts and programs that name them.
#pragma once

namespace orvale::datastores {

inline constexpr char kTypeLibraryName[] = "hvDataStores";
inline constexpr char kTypeLibraryHelp[] = "Halvern Data Structures";
inline constexpr char LIBID_hvDataStores[] = "{EDA5D00E-75A5-4D65-AC5F-D1DC36AF4C6D}";

// clsLinkListNode and its interface _clsLinkListNode (with an older alias).
inline constexpr char CLSID_clsLinkListNode[] = "{B56D376E-EE26-4372-B7F1-BEC1EBF44CD9}";
inline constexpr char IID_clsLinkListNode[] = "{A3D95CDA-9018-411A-BF9F-B3F72487A0A9}";
inline constexpr char IID_clsLinkListNodeAlias[] = "{78B2668D-82E8-4E41-84B7-52026F380F09}";

// clsLinkList, its interface _clsLinkList and its event interface.
inline constexpr char CLSID_clsLinkList[] = "{12BDD8F3-25BF-4EB6-9A52-2FE4197FC17A}";
inline constexpr char IID_clsLinkList[] = "{2505B475-DA37-4871-9CA4-AED43CAF2C73}";
inline constexpr char DIID_clsLinkListEvents[] = "{F22ABC88-CF65-4219-A83A-FC5489FF18DD}";

// clsStack and its interface _clsStack.
inline constexpr char CLSID_clsStack[] = "{06859EEE-1DC0-485E-ABAA-AEFCE12A6A75}";
inline constexpr char IID_clsStack[] = "{46C49260-FC1D-4628-A21A-315D4C20D60C}";

// clsQueue and its interface _clsQueue (with two older aliases).
inline constexpr char CLSID_clsQueue[] = "{FEEB5827-25FA-4C45-A096-E38B11D64EC5}";
inline constexpr char IID_clsQueue[] = "{0C6CD286-AEE7-4872-8746-5443A3C27CB6}";
inline constexpr char IID_clsQueueAlias1[] = "{14634189-05E3-4294-8C1C-DC82C31918C0}";
inline constexpr char IID_clsQueueAlias2[] = "{69298F4B-68F3-4C07-ABEC-9CA9A395CDFC}";

} // namespace orvale::datastores
