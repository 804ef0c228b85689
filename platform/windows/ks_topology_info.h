#pragma once
// IKsTopologyInfo: the topology of a kernel-streaming filter as the KsProxy filter shows it
// (vidcap.h of the Windows SDK, which MinGW-w64 does not have). Declared here from its
// documentation, with the methods in the order of the interface's virtual table (the reference
// pages list them alphabetically); its IID is kKsTopologyInfoInterface in
// platform/video_guids.h, {720D4AC0-7533-11D0-A5D6-28DB04C10000}.

#include <windows.h>
// ks.h needs windows.h first.
#include <ks.h>
#include <unknwn.h>

namespace platform::windows_backend {

struct IKsTopologyInfo : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_NumCategories(DWORD* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Category(DWORD index, GUID* category) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_NumConnections(DWORD* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ConnectionInfo(DWORD index,
                                                       KSTOPOLOGY_CONNECTION* connection) = 0;
  // nameBytes is the size of name in bytes; nameLength receives the size the name needs, in
  // bytes (name null: only the size is asked for).
  virtual HRESULT STDMETHODCALLTYPE get_NodeName(DWORD nodeId, WCHAR* name, DWORD nameBytes,
                                                 DWORD* nameLength) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_NumNodes(DWORD* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_NodeType(DWORD nodeId, GUID* nodeType) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateNodeInstance(DWORD nodeId, REFIID iid, void** object) = 0;
};

}  // namespace platform::windows_backend
