/*
 * Compiles a vertex and a fragment shader behind one shared prefix, links them and swaps the
 * result into the Program only once everything has succeeded, so a failed build leaves the
 * previous program usable. Uniform locations are then asked from GL once per name and remembered
 * until the next successful build.
 */
#include "engine/render/gl/gl_program.h"

#include <vector>

namespace ronda::gl {
namespace {

GLuint Compile(GLenum type, const std::string& source, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* src = source.c_str();
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte keeps the log a valid empty string when GL reports a length of 0.
    std::vector<char> log(size_t(std::max(len, 1)));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error)
      *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

std::string GlslPrefix(GlslDialect dialect) {
  if (dialect == GlslDialect::Es300)
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
  return "#version 330 core\n";
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

bool Program::Build(GlslDialect dialect, const std::string& defines, const char* vertex,
                    const char* fragment, std::string* error) {
  const std::string head = GlslPrefix(dialect) + defines;
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Attached shaders are only flagged here; GL frees them together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(std::max(len, 1)));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return false;
  }
  if (id_) glDeleteProgram(id_);
  id_ = p;
  // Locations belong to one linked program and mean nothing after a rebuild.
  locations_.clear();
  return true;
}

GLint Program::Loc(const char* name) {
  auto it = locations_.find(name);
  if (it != locations_.end()) return it->second;
  GLint l = glGetUniformLocation(id_, name);
  // A missing uniform is stored too, as -1, which glUniform calls ignore.
  locations_.emplace(name, l);
  return l;
}

}  // namespace ronda::gl
