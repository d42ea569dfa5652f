; The reader's installer for Windows: the unpacked folder of the zip put in
; the user's own programs folder, a Start-menu entry and an uninstaller
; (Settings > Apps lists it). No administrator rights are asked for; the
; user's files (%APPDATA%\vornikal14) are never touched, by the uninstaller
; either. Built by scripts/build-windows.sh:
;   makensis -DPACK=<unpacked folder> -DOUT=<setup.exe> -DVERSION=<x.y.z> installer.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "VORNIKAL #14"
OutFile "${OUT}"
InstallDir "$LOCALAPPDATA\Programs\VORNIKAL 14"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vornikal14"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Reader"
  SetOutPath "$INSTDIR"
  File /r "${PACK}/*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\VORNIKAL #14.lnk" "$INSTDIR\vk14.exe" "" "$INSTDIR\vk14.exe" 0
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "VORNIKAL #14"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "VORNIKAL #14 reader developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vk14.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\VORNIKAL #14.lnk"
  RMDir /r "$INSTDIR\LICENSES"
  Delete "$INSTDIR\vk14.exe"
  Delete "$INSTDIR\VK#14.DAT"
  Delete "$INSTDIR\VK#14_*.MOD"
  Delete "$INSTDIR\VK#14_*.S3M"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
