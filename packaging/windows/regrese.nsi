; The Windows installer of regrese, made by packaging/windows/package.sh with Debian's makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=<the deployed folder> -DOUT=<setup.exe> regrese.nsi
; Per machine into Program Files (administrator rights) or per user into the user's own programs
; folder (no rights needed), as the user chooses; silently with /S, per machine by default, per
; user with /S /CurrentUser. The Start menu entry starts the program in its own folder, where
; its texts are: the program reads them from its working folder.
Unicode true
; The 64-bit stub: a 32-bit installer under the 64-bit wine (and on 64-bit Windows) would be
; redirected to the 32-bit registry and Program Files.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define NAME "Lineární regrese"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\regrese"
!define SETTINGS_KEY "Software\regrese"

Name "${NAME}"
OutFile "${OUT}"
BrandingText "regrese ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1029 "ProductName" "${NAME}"
VIAddVersionKey /LANG=1029 "FileDescription" "Instalace programu ${NAME}"
VIAddVersionKey /LANG=1029 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1029 "LegalCopyright" "regrese maintainers, licence MIT"

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "regrese"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${SETTINGS_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallMode"
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "Program $(^Name) vyžaduje práva správce."
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "Program $(^Name) vyžaduje alespoň práva uživatele Power User."
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "Váš účet nemá práva nainstalovat $(^Name) pro všechny uživatele počítače."
!include MultiUser.nsh
!include MUI2.nsh

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\regrese.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Spustit program ${NAME}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/licenses/regrese-LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Czech"

; A folder given with /D= (set before .onInit) wins over the one of the chosen mode.
Var GivenFolder
Function .onInit
    StrCpy $GivenFolder $INSTDIR
    !insertmacro MULTIUSER_INIT
    StrCmp $GivenFolder "" +2
    StrCpy $INSTDIR $GivenFolder
FunctionEnd

Function un.onInit
    !insertmacro MULTIUSER_UNINIT
FunctionEnd

Section "regrese"
    ; The files, listed by package.sh from the deployed folder.
    !include "${STAGE}.install.nsh"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; The Start menu entry, in the program's folder: its working folder is where the texts are.
    SetOutPath "$INSTDIR"
    CreateShortcut "$SMPROGRAMS\${NAME}.lnk" "$INSTDIR\regrese.exe" "" "$INSTDIR\regrese.exe" 0

    ; "Apps and features" (Aplikace a funkce), in the scope of the installation (HKLM or HKCU).
    WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${SETTINGS_KEY}" "InstallMode" "$MultiUser.InstallMode"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${NAME}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "regrese maintainers"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\regrese.exe,0"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
SectionEnd

Section "Uninstall"
    ; Only the files the installer put there: a folder the user chose may hold other files too.
    !include "${STAGE}.uninstall.nsh"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${NAME}.lnk"
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    DeleteRegKey SHCTX "${SETTINGS_KEY}"
SectionEnd
