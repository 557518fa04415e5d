// Resource ids and menu command numbers of the debugger's Windows program.
//
// This header is read twice: by the resource compiler (kiv.rc), which understands only
// #define, and by the C++ sources of the window layers and the portable shell model. The
// numbers are the program's interface: menus, the tool bar, key bindings, the saved key
// bindings in the settings file and the extensions all name a command by its number, so
// each number is defined once here and used by name everywhere else.
//
// Menus, dialogs, icons and bitmaps are named resources (their names are strings in the
// script and in the code: "MDIKIVMENU", "AboutBox", "KIVIcon" ...); only commands and
// dialog controls have numbers. The C++ part at the end (outside RC_INVOKED) lists the
// resource names as constants so the program spells each one once.
#ifndef KIV_RES_RESOURCE_H
#define KIV_RES_RESOURCE_H

// ---- Frame menu commands: File --------------------------------------------------------
#define CM_STOP 1                 // tool bar Stop
#define CM_LOAD 101               // Load (the open dialog)
#define CM_LOADNAMED 102          // load the file named in lParam
#define CM_LOADSTART 103          // load and start
#define CM_LOADAT 104             // load at an address
#define CM_RESTART 107
#define CM_CODEANDSYMBOLS 109
#define CM_SYMBOLSONLY 110
#define CM_SAVECONFIG 111
#define CM_SAVECONFIGONEXIT 112
#define CM_ABOUT 113
#define CM_EXIT 117
#define CM_CHILDSAVE 118          // Save of a child window (sent on to the active child)
#define CM_CHILDREFRESH 119
#define CM_CHILD120 120
#define CM_CHILDPRINT 121
#define CM_DUMP 122               // disassembly window's Dump
#define CM_FIND 127               // view search: Find, Find Next, Cancel
#define CM_FINDNEXT 128
#define CM_FINDCANCEL 129
#define CM_SEARCHCLOSE 126        // from a search dialog
#define CM_APPMAP 130
#define CM_LOADSESSION 131
#define CM_SAVESESSION 132
#define CM_LOADLAYOUT 133
#define CM_SAVELAYOUT 134
#define CM_CMDFILEINPUT 139       // command window's File Input
#define CM_CMDFILEOUTPUT 140      // command window's File Output
#define CM_CLOSEFRAME 145
#define CM_RELOADSEGMENT 146
#define CM_AUTOREFRESH 147        // child bars: Auto Refresh / Auto Remove
#define CM_FROZEN 148
#define CM_RECENTFILE1 180        // 180-184: the five recent files
#define CM_RECENTFILE5 184
#define CM_RELOADKEEP 189         // reload the newest file keeping events and monitors

// ---- Windows --------------------------------------------------------------------------
#define CM_CASCADE 190
#define CM_TILEHORIZONTAL 191
#define CM_TILEVERTICAL 192
#define CM_FREE 193

// ---- Debug ----------------------------------------------------------------------------
#define CM_GO 201
#define CM_GOTILL 202
#define CM_STEP 203
#define CM_STEPINSTRUCTION 204
#define CM_STEPOVER 205
#define CM_STEPUNTIL 206
#define CM_GOCLEAR 207
#define CM_GOFROMRESET 208
#define CM_RESET 209
#define CM_ANIMATE 210
#define CM_MSTEP 211
#define CM_GOTOFUNCTIONENTRY 212
#define CM_STEPTOFUNCTIONENTRY 213
#define CM_MCSTEP 216

// ---- Show -----------------------------------------------------------------------------
#define CM_SHOWCOMMAND 300
#define CM_PROJECTTREE 301
#define CM_SHOWREGISTERS 310
#define CM_SHOWDISASSEMBLY 320
#define CM_SHOWSTACK 330
#define CM_SHOWLOCALS 335
#define CM_SHOWGLOBALS 336
#define CM_SHOWMONITORS 340
#define CM_MEMORY 360
#define CM_MEMADDRESS 361         // memory window bars
#define CM_MEMFORMAT 362
#define CM_MEMFILL 363
#define CM_MEMDUMP 364
#define CM_MEMSRECORDS 367
#define CM_FUNCVARS382 382
#define CM_FUNCVARS383 383
#define CM_FUNCVARS384 384
#define CM_STATUSBAR 390
#define CM_TOOLBAR 392

// ---- Data and monitor popups (DATAPOPUP, GDATAPOPUP, MONPOPUP) -------------------------
#define CM_MONADDRESSOF 341
#define CM_MONDELETE 342
#define CM_FMTADDRESSOF 343
#define CM_FMTCHARACTER 344
#define CM_FMTOCTAL 345
#define CM_FMTDECIMAL 346
#define CM_FMTUNSIGNED 347
#define CM_FMTHEXADECIMAL 348
#define CM_FMTSTRING 349
#define CM_DATAUPDATE 350
#define CM_FMTBINARY 352
#define CM_MONDELETEALL 353

// ---- Setup: fonts (401-409) and colours (411-426) --------------------------------------
#define CM_FONTSOURCE 401
#define CM_FONTDISASSEMBLY 402
#define CM_FONTREGISTERS 403
#define CM_FONTMONITORS 404
#define CM_FONTSTACK 405
#define CM_FONTCOMMANDS 406
#define CM_FONTALL 407
#define CM_FONTMEMORY 408
#define CM_FONTBROWSER 409
#define CM_COLORSOURCE 411
#define CM_COLORDISASSEMBLY 412
#define CM_COLORINSTRUCTION 413
#define CM_COLORACTIVE 414
#define CM_COLORSUSPENDED 415
#define CM_COLORMEMORY 416
#define CM_COLORKEYWORD 417
#define CM_COLOR418 418
#define CM_COLOR419 419
#define CM_COLORLIBRARY 420
#define CM_COLORCOMMENTS 421
#define CM_COLORMNEMONICS 422
#define CM_COLORPREPROCESSOR 423
#define CM_COLORDEFINES 424
#define CM_COLORTYPEDEFS 425
#define CM_COLORSEARCH 426
#define CM_PATH 440
#define CM_INTDECIMAL 460
#define CM_INTOCTAL 461
#define CM_INTHEXADECIMAL 462
#define CM_INTBINARY 463

// ---- Browse ---------------------------------------------------------------------------
#define CM_BROWSEFILE 620
#define CM_BROWSEEVENTS 621
#define CM_BROWSEFUNCTION 622
#define CM_ANYSOURCE 625
#define CM_PROJECTTREES 626
#define CM_VARSFUNCTION 630
#define CM_VARSFILE 631
#define CM_VARSGLOBAL 632
#define CM_VARFORMATBRIEF 633
#define CM_VARFORMATSTANDARD 634
#define CM_VARFORMATFULL 635
#define CM_FILELIST 640
#define CM_FUNCTIONLIST 650
#define CM_SYMBOLS 670
#define CM_SYMBOLSBYADDRESS 671
#define CM_SYMBOLSBYNAME 672

// ---- Popup commands -------------------------------------------------------------------
#define CM_DATAINFO 701           // GDATAPOPUP Info
#define CM_MONITORWORD 703
#define CM_POPCHARACTER 710       // FMTPOPUP, MINFMTPOPUP
#define CM_POPOCTAL 711
#define CM_POPDECIMAL 712
#define CM_POPUNSIGNED 713
#define CM_POPHEXADECIMAL 714
#define CM_POPSTRING 715
#define CM_POPBINARY 717
#define CM_EVENTONOFF 801         // BKPTPOPUP, RBKPTPOPUP, CLINEPOPUP
#define CM_EVENTDELETE 802
#define CM_EVENTEDIT 803
#define CM_COMPLEXEVENT 804       // also CLINEPOPUP Set Breakpoint
#define CM_CODEEVENT 805
#define CM_DATAEVENT 806
#define CM_EVENT807 807
#define CM_EVENTSHOW 808
#define CM_LINEADDRESSOF 820
#define CM_VARIABLEEVALUATE 901   // VARPOPUP, FUNCPOPUP
#define CM_VARIABLEMONITOR 902
#define CM_VARIABLEINFO 903
#define CM_VARIABLEUPDATE 906
#define CM_FUNCTIONBROWSE 907
#define CM_VARADDRESSOF 908
#define CM_VARADDRESSOF909 909
#define CM_VARADDRESSHEX 910
#define CM_VARACCESSBREAK 913
#define CM_VARREADBREAK 914
#define CM_VARWRITEBREAK 915
#define CM_ASMADDRESSOF 920       // ASMPOPUP
#define CM_ASMEVALBYTE 921
#define CM_ASMEVALWORD 922
#define CM_ASMEVALLONG 923
#define CM_ASMUPDATEBYTE 924
#define CM_ASMUPDATEWORD 925
#define CM_ASMUPDATELONG 926
#define CM_ASMMONITORBYTE 927
#define CM_ASMMONITORWORD 928
#define CM_ASMMONITORLONG 929
#define CM_ASMSHOWCODE 930
#define CM_ASMSHOWDATA 931
#define CM_ASMBREAKPOINT 932
#define CM_ASMWATCHPOINT 933
#define CM_LBLADDRESSOF 960       // LBLPOPUP
#define CM_LBLEVALBYTE 961
#define CM_LBLEVALWORD 962
#define CM_LBLEVALLONG 963
#define CM_LBLMONITORBYTE 967
#define CM_LBLMONITORWORD 968
#define CM_LBLMONITORLONG 969
#define CM_LBLSHOWCODE 970
#define CM_LBLSHOWDATA 971
#define CM_LBLBREAKPOINT 972
#define CM_LBLWATCHPOINT 973
#define CM_LBLACCESSBYTE 974
#define CM_LBLACCESSWORD 975
#define CM_LBLACCESSLONG 976
#define CM_LBLREADBYTE 977
#define CM_LBLREADWORD 978
#define CM_LBLREADLONG 979
#define CM_LBLWRITEBYTE 981
#define CM_LBLWRITEWORD 982
#define CM_LBLWRITELONG 983
#define CM_TFUNCINFO 990          // TFUNCPOPUP (project tree)
#define CM_TFUNCDEFINITION 991
#define CM_TFUNCXREF 992
#define CM_TFUNCBREAKENTRY 993
#define CM_TFUNCGOTOENTRY 994
#define CM_TVARINFO 995           // TVARPOPUP (project tree)
#define CM_TVARXREF 996
#define CM_TVAREVALUATE 997
#define CM_TVARMONITOR 998
#define CM_TVARUPDATE 999
#define CM_TVARACCESSBREAK 1000
#define CM_TVARREADBREAK 1001
#define CM_TVARWRITEBREAK 1002

// ---- Other frame commands -------------------------------------------------------------
#define CM_PERFSHOW 1001          // performance analysis: bindable, no action in the frame
#define CM_PERFZERO 1002
#define CM_PERFSELECTFILE 1010
#define CM_CHRONOLOGY 1014
#define CM_COMMANDWINDOW 1100     // the command window's child id; as a command it does nothing
#define CM_KEYBINDING 1310
#define CM_AVAILABLEEXTENSIONS 1350
#define CM_CURRENTEXTENSIONS 1351
#define CM_EXTENSIONSPATH 1352
#define CM_VIEWIOREGISTERS 1360
#define CM_ANIMCONNECT 9200
#define CM_ANIMDISCONNECT 9201
#define CM_SYNTAXCOLORING 10000
#define CM_COVERICONIC 10010
#define CM_COVERTIMING 10011
#define CM_COVEREXECUTIONS 10012
#define CM_COVERNONE 10013
#define CM_COVERADDRESS 10014
#define CM_HELPKIV 13001
#define CM_HELPC 13002
#define CM_HELPCLIB 13003
#define CM_HELPF1 13005           // the F1 accelerator; the frame does nothing with it
#define CM_WEBMAINPAGE 14000

// ---- Dialog controls ------------------------------------------------------------------
// About box "AboutBox"
#define IDC_ABOUT_FORMAT 116
#define IDC_ABOUT_KERNEL 141
#define IDC_ABOUT_PROCESSOR 142
#define IDC_ABOUT_NOTICE 144
// Message dialogs "CLRMESS" and "CLRMESSMORE"
#define IDC_MESS_OK 500
#define IDC_MESS_MORE 502
// Key binding dialog "KEYBIND"
#define IDC_KEYBIND_CLOSE 100
#define IDC_KEYBIND_CANCEL 101
#define IDC_KEYBIND_F1 110        // 110-121: F1 ... F12
#define IDC_KEYBIND_F12 121
#define IDC_KEYBIND_CTRL 200
#define IDC_KEYBIND_SHIFT 300
#define IDC_KEYBIND_GROUP 400
#define IDC_KEYBIND_KEYTEXT 401
#define IDC_KEYBIND_LIST 402
#define IDC_KEYBIND_KEYLABEL 403
#define IDC_KEYBIND_BINDLABEL 404
#define IDC_KEYBIND_SET 405
#define IDC_KEYBIND_CLEAR 406
// Progress dialogs "DEBUGLOAD" and "FILELOAD"
#define IDC_PROGRESS_FILE 101
#define IDC_PROGRESS_FUNCTION 103
#define IDC_PROGRESS_SEGLABEL 104
#define IDC_PROGRESS_SEGMENT 105
#define IDC_PROGRESS_ATLABEL 106
#define IDC_PROGRESS_AT 107
#define IDC_PROGRESS_SIZELABEL 108
#define IDC_PROGRESS_SIZE 109
#define IDC_PROGRESS_BAR 150
// "Start From" dialog "KIVFROM"
#define IDC_FROM_START 105
#define IDC_FROM_OK 106
// "Update $" dialog "WINREGUPDATE" (registers window)
#define IDC_UPDATE_OK 701
#define IDC_UPDATE_CANCEL 702
#define IDC_UPDATE_VALUE 704
#define IDC_UPDATE_FORMAT 705   // the variable update dialog of the popups
#define IDC_UPDATE_SYMBOL 707    // the program symbol select dialog
#define IDC_UPDATE_FUNCTION 708  // the C function select dialog
// Reload Segment dialog "SEGLOAD"
#define IDC_SEGLOAD_LIST 300
#define IDC_SEGLOAD_ALL 304
#define IDC_SEGLOAD_OK 305
#define IDC_SEGLOAD_CANCEL 306
// Print abort dialog "AbortPrnt"
#define IDC_ABORT_CANCEL 100
#define IDC_ABORT_LABEL 101
#define IDC_ABORT_NAME 102
// Search dialog "SEARCH_DLG"
#define IDC_SEARCH_CANCEL 100
#define IDC_SEARCH_NEXT 101
#define IDC_SEARCH_UP 102
#define IDC_SEARCH_DOWN 103
#define IDC_SEARCH_TEXT 105

#ifndef RC_INVOKED
namespace kivres {

// Named resources: the script defines each under this name.
inline constexpr const char kFrameMenu[] = "MDIKIVMENU";
inline constexpr const char kCommandMenu[] = "CMD_MENU";
// The child menu bars of the views.
inline constexpr const char kRegisterBarMenu[] = "GENERIC_MENU1";    // Refresh, Save, Print
inline constexpr const char kGenericBarMenu[] = "GENERIC_MENU2";     // Save, Print
inline constexpr const char kDisassemblyBarMenu[] = "GENERIC_MENU3"; // Dump
inline constexpr const char kSourceBarMenu[] = "CSRC_MENU";
inline constexpr const char kVariablesBarMenu[] = "VAR_MENU";
// The Locals and Globals windows' bar: the name of no resource, so the bar has no menu and
// shows only its caption.
inline constexpr const char kLocalsBarMenu[] = "LOCS_MENU";
inline constexpr const char kStructureBarMenu[] = "STRUCT_MENU";
inline constexpr const char kMonitorsBarMenu[] = "MON_MENU";
inline constexpr const char kCodeMemoryBarMenu[] = "KIVMEMCODE";
inline constexpr const char kDataMemoryBarMenu[] = "KIVMEMDATA";
inline constexpr const char kAccelerators[] = "KIVACCEL";
inline constexpr const char kAboutDialog[] = "AboutBox";
inline constexpr const char kMessageDialog[] = "CLRMESS";
inline constexpr const char kMessageMoreDialog[] = "CLRMESSMORE";
inline constexpr const char kKeyBindDialog[] = "KEYBIND";
inline constexpr const char kCoverOnBitmap[] = "COVERONMAP";
inline constexpr const char kCoverOffBitmap[] = "COVEROFFMAP";
inline constexpr const char kDebugLoadDialog[] = "DEBUGLOAD";
inline constexpr const char kFileLoadDialog[] = "FILELOAD";
inline constexpr const char kStartFromDialog[] = "KIVFROM";
inline constexpr const char kSegmentLoadDialog[] = "SEGLOAD";
inline constexpr const char kPrintAbortDialog[] = "AbortPrnt";
inline constexpr const char kSearchDialog[] = "SEARCH_DLG";
inline constexpr const char kRegisterUpdateDialog[] = "WINREGUPDATE";

// The twelve popup menus loaded at start-up, in their loading order. Each holds one
// submenu, the one that is shown.
inline constexpr const char* kPopupMenus[] = {
    "DATAPOPUP", "GDATAPOPUP", "MONPOPUP", "RBKPTPOPUP", "BKPTPOPUP", "CLINEPOPUP",
    "FUNCPOPUP", "FMTPOPUP",   "MINFMTPOPUP", "VARPOPUP", "ASMPOPUP", "LBLPOPUP",
};
static_assert(sizeof kPopupMenus / sizeof kPopupMenus[0] == 12);
// The project tree's two popups, loaded by the tree itself.
inline constexpr const char kTreeFunctionPopup[] = "TFUNCPOPUP";
inline constexpr const char kTreeVariablePopup[] = "TVARPOPUP";

// Icons: the frame class's, the start-up window's, and one per host class.
inline constexpr const char kFrameIcon[] = "AAAIcon";
inline constexpr const char kProgramIcon[] = "KIVIcon";
inline constexpr const char kStackIcon[] = "STACKIcon";
inline constexpr const char kMonitorIcon[] = "MONIcon";
inline constexpr const char kRegisterIcon[] = "REGIcon";
inline constexpr const char kListIcon[] = "LISTIcon";
inline constexpr const char kDataIcon[] = "DATAIcon";
inline constexpr const char kDisassemblyIcon[] = "DISAIcon";
inline constexpr const char kCommandIcon[] = "CMDIcon";
inline constexpr const char kViewIcon[] = "VIEWIcon";
inline constexpr const char kVariablesIcon[] = "VARSIcon";
inline constexpr const char kFileIcon[] = "FILEIcon";
inline constexpr const char kFunctionIcon[] = "FUNCIcon";

}  // namespace kivres
#endif

#endif
