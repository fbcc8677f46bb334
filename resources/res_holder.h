#pragma once
// Resources kept for the whole run (shaders above all), on one loader named "ResHolder".
#include <map>
#include <string>
#include <vector>

#include "resources/res_object.h"
#include "support/t_singleton.h"

class ResLoader;

class ResHolder : public TSingleton<ResHolder> {
 public:
  ResHolder();
  ~ResHolder();
  void AddRes(const std::string& name);
  void LoadAllShader(const std::vector<std::string>& names);
  // From the loaded shaders; none when this build has no shader of that name (there is no
  // engine-wide shader list to fall back to).
  ResObject* FindShader(const std::string& name) const;
  ResLoader* loader() const { return m_Loader; }

 private:
  ResLoader* m_Loader;
  std::map<std::string, ResObject*> m_ShaderMap;
};

class ShaderFinder {
 public:
  static ResObject* FindShader(const std::string& name) { return ResHolder::Instance().FindShader(name); }
  // The shader asset of the manager's resource of that name: "Not Find Shader:" + name when it holds
  // none, "Shader Not Support:" + name when this device cannot use it; none in both cases.
  static ResObject* FindShaderByFileName(const std::string& name);
};
