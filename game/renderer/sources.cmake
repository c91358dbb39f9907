# game/renderer: the game's renderer (its first pieces), the shader driver framework, the six
# shader drivers, the renderer utilities, the DXT and DDS tools, the frame buffers and post
# effects, the occlusion queries, the GPU timer and cost counter, the line art and the
# projection light; its direct GL calls live in opengl/.
list(APPEND GAME_SOURCES
  renderer/AsyncResource.cpp
  renderer/ResourceStorage.cpp
  renderer/ResourceFactory.cpp
  renderer/ResourcesAppModule.cpp
  renderer/CourseShader.cpp
  renderer/CostCounter.cpp
  renderer/DDSFile.cpp
  renderer/EdgeShader.cpp
  renderer/EffectShader.cpp
  renderer/DXTBlock.cpp
  renderer/CarShader.cpp
  renderer/FrameBuffer.cpp
  renderer/GPUTimer.cpp
  renderer/LineArt.cpp
  renderer/NVPMinfoWrap.cpp
  renderer/OcclusionQuery.cpp
  renderer/PostEffect.cpp
  renderer/ProjectionLight.cpp
  renderer/QueryPacket.cpp
  renderer/RenderPass.cpp
  renderer/Renderer.cpp
  renderer/Renderer_frame.cpp
  renderer/Renderer_resources.cpp
  renderer/Renderer_setup.cpp
  renderer/Renderer_state.cpp
  renderer/RendererConfig.cpp
  renderer/RendererSeam.cpp
  renderer/RendererUtility.cpp
  renderer/ShaderDriver.cpp
  renderer/ShadowMapShader.cpp
  renderer/ShadowLight.cpp
  renderer/ShaderDriver_compile.cpp
  renderer/ShaderDriverManager.cpp
  renderer/ShaderPreset.cpp
  renderer/ShaderState.cpp
  renderer/ShaderUtility.cpp
  renderer/ShaderUtility_material.cpp
  renderer/ZorletaShader.cpp
  renderer/opengl/ClearScreen.cpp
  renderer/opengl/DynamicVBO_gl.cpp
  renderer/opengl/ProgramEnv_gl.cpp
  renderer/opengl/FrameBuffer_gl.cpp
  renderer/opengl/GPUTimer_gl.cpp
  renderer/opengl/OcclusionQuery_gl.cpp
  renderer/opengl/PostEffect_gl.cpp
  renderer/opengl/RenderPass_gl.cpp
  renderer/opengl/Render_gl.cpp
  renderer/opengl/Renderer_gl.cpp
  renderer/opengl/RendererUtility_gl.cpp
  renderer/opengl/ShaderState_gl.cpp
  renderer/opengl/ShaderUtility_gl.cpp
)
